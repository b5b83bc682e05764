/*
 * Runs the store where its writes are refused: in a read-only folder, under another connection's
 * write lock, and past a file size limit. Each scenario runs in a forked child, because dropping
 * root or lowering a limit would otherwise stay with the test runner. The child gathers its checks
 * in ChildChecks and hands them back as an exit code, which the parent turns into a pass, a
 * failure or a skip. Throughout, the cache must keep the new values while the file keeps the old
 * ones.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <csignal>
#include <cstdio>

#include "PrefsTestSupport.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform {
namespace {

using prefs_test::LogLineCapture;
using prefs_test::ReadBytes;
using prefs_test::RunInChild;
using prefs_test::TempDir;

// Must differ from 0 and 1, the codes ChildChecks returns.
constexpr int kSkip = 77;  // the child could not set up the scenario

// Collects failed checks in a child process, where test assertions would be lost.
struct ChildChecks {
  // Once false it stays false, so later checks still run and print but cannot hide an earlier
  // failure.
  bool ok = true;
  void Expect(bool condition, const char* what) {
    if (condition) return;
    std::fprintf(stderr, "child check failed: %s\n", what);
    ok = false;
  }
  int ExitCode() const { return ok ? 0 : 1; }
};

int CountLines(const LogLineCapture& log, std::string_view level) {
  int count = 0;
  for (const auto& line : log.lines) count += line.level == level;
  return count;
}

// Root writes anywhere, so the child gives up root before it looks at a read-only folder.
bool DropToUnprivilegedUser(const std::filesystem::path& dir) {
  // The group has to change first: after setuid the process no longer has the right to change it.
  if (geteuid() == 0 && (setgid(65534) != 0 || setuid(65534) != 0)) return false;
  // Asks the system instead of trusting the mode bits, so a folder that is still writable leads to
  // a skip.
  return access(dir.c_str(), W_OK) != 0;
}

// The parameter says whether a committed store file exists before the folder becomes read-only.
class ReadOnlyFolderTest : public ::testing::TestWithParam<bool> {};

TEST_P(ReadOnlyFolderTest, TheGameRunsOnItsCacheAndSaysSoOnce) {
  const bool fileExists = GetParam();
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  if (fileExists) {
    // Keeps the setup's log lines off the console; the block also closes the store before the
    // permissions change.
    LogLineCapture quiet;
    auto store = PreferenceStore::Open(file);
    store->SetInt("Money", 120);
    ASSERT_TRUE(store->Commit());
  }
  // Gives an empty string when there is no file.
  std::string bytesBefore = ReadBytes(file);
  // The execute bits stay, since without them the files inside could not be reached at all.
  // TempDir gives the owner full rights again before it removes the folder.
  std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec |
                                               std::filesystem::perms::group_read | std::filesystem::perms::group_exec |
                                               std::filesystem::perms::others_read |
                                               std::filesystem::perms::others_exec);

  int result = RunInChild([&] {
    if (!DropToUnprivilegedUser(dir.path())) return kSkip;
    ChildChecks checks;
    // Recording starts before Open, so the single warning expected below covers opening and both
    // refused commits.
    LogLineCapture log;
    auto store = PreferenceStore::Open(file);
    // Without a file the default -1 comes back.
    checks.Expect(store->GetInt("Money", -1) == (fileExists ? 120 : -1), "the stored values are read");
    store->SetInt("Money", 300);
    checks.Expect(store->GetInt("Money") == 300, "reads see the new value");
    checks.Expect(!store->Commit(), "the commit reports the refusal");
    checks.Expect(!store->Commit(), "and keeps reporting it");
    checks.Expect(store->GetInt("Money") == 300, "the cache keeps the value");
    checks.Expect(log.lines.size() == 1 && CountLines(log, "warn") == 1, "one warning, nothing more");
    return checks.ExitCode();
  });
  // Skipping has to happen in the parent, as the child can only report through its exit code.
  if (result == kSkip) GTEST_SKIP() << "cannot make a folder read-only for this user";
  EXPECT_EQ(result, 0);
  EXPECT_EQ(ReadBytes(file), bytesBefore);
}

INSTANTIATE_TEST_SUITE_P(Folder, ReadOnlyFolderTest, ::testing::Bool(),
                         [](const auto& info) { return info.param ? "WithAStore" : "Empty"; });

// A way to make the disk refuse writes for a while, inside a child process.
struct Refusal {
  const char* name;
  std::function<void(const std::filesystem::path& file)> refuse;
  std::function<void()> allow;
  // Makes the test framework print the name when it shows the parameter.
  friend void PrintTo(const Refusal& refusal, std::ostream* out) { *out << refusal.name; }
};

// Another process (here: another connection) holds the write lock.
Refusal LockHeldElsewhere() {
  // Shared by both lambdas, so `allow` closes the connection that `refuse` opened. The connection
  // itself is opened only when `refuse` runs, inside the child.
  auto holder = std::make_shared<sqlite3*>(nullptr);
  return {"AnotherWriterHoldsTheLock",
          [holder](const std::filesystem::path& file) {
            sqlite3_open(file.c_str(), holder.get());
            // Takes the write lock without changing anything. Readers still get through, which the
            // test needs to look at the file meanwhile; closing the connection rolls back and
            // frees the lock.
            sqlite3_exec(*holder, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
          },
          [holder] { sqlite3_close(*holder); }};
}

// Every write beyond the first byte of a file fails, as on a full disk.
Refusal DiskFull() {
  // Holds the limit found by `refuse` until `allow` puts it back.
  auto limit = std::make_shared<rlimit>();
  return {"TheDiskIsFull",
          [limit](const std::filesystem::path&) {
            // Exceeding the limit raises this signal, which by default kills the process; ignored,
            // the write fails with an error the store can handle.
            std::signal(SIGXFSZ, SIG_IGN);
            getrlimit(RLIMIT_FSIZE, limit.get());
            rlimit full = *limit;
            // Only the soft limit drops. The hard limit stays, so the process may raise the soft
            // one again without privileges.
            full.rlim_cur = 1;
            setrlimit(RLIMIT_FSIZE, &full);
          },
          [limit] { setrlimit(RLIMIT_FSIZE, limit.get()); }};
}

class RefusedCommitTest : public ::testing::TestWithParam<Refusal> {};

TEST_P(RefusedCommitTest, KeepsTheFrameWholeAndRetriesIt) {
  TempDir dir;
  std::filesystem::path file = dir / "prefs.sqlite";
  const Refusal& refusal = GetParam();

  int result = RunInChild([&] {
    ChildChecks checks;
    LogLineCapture log;
    auto store = PreferenceStore::Open(file);
    store->SetInt("Money", 100);
    // Puts a balance of 100 on disk, the state the file must keep while later commits are refused.
    checks.Expect(store->Commit(), "the first commit works");

    refusal.refuse(file);
    store->SetInt("Car_3", 1);
    store->SetInt("Money", 40);
    store->SetString("Padding", std::string(20000, 'p'));
    checks.Expect(!store->Commit(), "the refused commit reports failure");
    // Nothing was set in between, so this fails only if the first refusal left the frame pending.
    checks.Expect(!store->Commit(), "the retry is refused too");
    checks.Expect(store->GetInt("Money") == 40 && store->HasKey("Car_3"), "reads keep seeing the frame");
    {
      // A separate store has its own cache and so shows the file: Money is still 100 here while
      // the first store answers 40.
      auto onDisk = PreferenceStore::Open(file);
      checks.Expect(onDisk->GetInt("Money") == 100 && !onDisk->HasKey("Car_3"), "nothing of the frame is on disk");
    }
    checks.Expect(CountLines(log, "error") == 1, "the failure streak is logged once");

    refusal.allow();
    // No value is set again after the refusal; the commit has to find the whole frame still
    // pending.
    checks.Expect(store->Commit(), "the pending frame is written once the disk accepts it");
    checks.Expect(CountLines(log, "info") == 1, "the recovery is logged");
    // Closes the writer first, so the values below come from the file.
    store.reset();
    auto reopened = PreferenceStore::Open(file);
    checks.Expect(reopened->GetInt("Money") == 40 && reopened->GetInt("Car_3") == 1, "the frame survives");
    return checks.ExitCode();
  });
  EXPECT_EQ(result, 0);
}

// The name becomes part of the test's name, so it may hold only letters, digits and underscores.
INSTANTIATE_TEST_SUITE_P(Causes, RefusedCommitTest, ::testing::Values(LockHeldElsewhere(), DiskFull()),
                         [](const ::testing::TestParamInfo<Refusal>& info) { return info.param.name; });

}  // namespace
}  // namespace platform
