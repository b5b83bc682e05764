// The replay's child process stays inside its limits: wall clock, output, CPU seconds and memory each
// end a child that goes over them, and the verifier calls such a run too costly.
#include "server/ChildProcess.h"
#include "server/Verifier.h"

#include <gtest/gtest.h>

#include <chrono>
#include <ostream>

namespace server_test {
namespace {

using namespace platform::server;

// Runs real system programs that each overstep one limit, and checks that RunChild comes back soon
// with a failed exit and bounded output, which ReadVerdict then turns into a refusal. Each case
// sets only the limits it is about and leaves the rest at their defaults.
struct LimitCase {
  const char* name;
  std::vector<std::string> argv;
  ChildLimits limits;
};

void PrintTo(const LimitCase& limit, std::ostream* out) { *out << limit.name; }

class ChildLimitsTest : public ::testing::TestWithParam<LimitCase> {};

TEST_P(ChildLimitsTest, EndsAChildOverItsLimit) {
  const LimitCase& limit = GetParam();
  auto started = std::chrono::steady_clock::now();
  ChildResult child = RunChild(limit.argv, {"PATH=/usr/bin:/bin"}, "/", limit.limits);
  // Well under the 30 seconds the sleeping children ask for, so passing means they were cut short.
  EXPECT_LT(std::chrono::steady_clock::now() - started, std::chrono::seconds(8));
  EXPECT_NE(child.exitCode, 0) << child.output;
  EXPECT_LE(child.output.size(), limit.limits.outputBytes);
  // A positive exit code is the child's own failure: Python reports the refused allocation and
  // exits with 1, which reads as malformed.
  EXPECT_EQ(ReadVerdict(child).reason, child.exitCode > 0 ? "malformed" : "too_costly");
}

// The CPU case's wall limit of 20 seconds lies beyond the test's 8, so only the CPU limit can make
// it pass.
const LimitCase kLimits[] = {
    {"wall clock", {"/bin/sleep", "30"}, {.wallMilliseconds = 300}},
    {"a child that closed its output", {"/bin/sh", "-c", "exec >&- 2>&-; sleep 30"}, {.wallMilliseconds = 300}},
    {"output", {"/usr/bin/yes"}, {.outputBytes = 4096}},
    {"cpu seconds", {"/bin/sh", "-c", "while :; do :; done"}, {.cpuSeconds = 1, .wallMilliseconds = 20000}},
    {"memory", {"/usr/bin/python3", "-c", "x = bytearray(1 << 30)"}, {.memoryBytes = 256u << 20}},
};

INSTANTIATE_TEST_SUITE_P(Limits, ChildLimitsTest, ::testing::ValuesIn(kLimits),
                         [](const auto& info) {
                           // Test names may not hold spaces: "wall clock" becomes "wallclock".
                           std::string name;
                           for (char c : std::string(info.param.name))
                             if (std::isalnum((unsigned char)c)) name += c;
                           return name;
                         });

}  // namespace
}  // namespace server_test
