/*
 * Plans one headless run per car and seed, has RunChildJobs play them in child processes, reads
 * each run's summary back from its captured output, and reports the results as a table, a CSV and
 * an SVG. The captured files live in a temporary folder that goes away only after they have been
 * read. A run without a summary stays in the report with the reason in its place.
 */
#include "app/Balance.h"

#include "app/BalanceJobs.h"
#include "app/BalanceReport.h"
#include "engine/core/SceneDirector.h"

#include <unistd.h>
#include <cstdlib>
#include <fstream>
#include <string>
#include <thread>

namespace platform::app {
namespace {

// runs[i] and jobs[i] are the same run. RunBalance matches outputs and exit codes to runs by this
// index, so the two lists must grow together.
struct Plan {
  std::vector<BalanceRun> runs;
  std::vector<ChildJob> jobs;
};

Plan PlanRuns(const BalanceOptions& options, const std::vector<std::string>& cars,
              const std::optional<std::filesystem::path>& assets, const std::filesystem::path& scratch) {
  Plan plan;
  for (int car = 0; car < int(cars.size()); ++car) {
    for (int seed = 1; seed <= options.runs; ++seed) {
      // One folder per run, such as car2-seed5, keeps children that run at the same time out of
      // each other's output and data.
      std::filesystem::path folder = scratch / ("car" + std::to_string(car) + "-seed" + std::to_string(seed));
      std::filesystem::create_directories(folder / "data");
      ChildJob job{{"--headless", "--autoplay", "--seconds", std::to_string(options.seconds), "--seed",
                    std::to_string(seed), "--car", std::to_string(car), "--data-dir", (folder / "data").string()},
                   folder / "out.txt",
                   folder / "err.txt"};
      if (assets) job.args.insert(job.args.end(), {"--assets", assets->string()});
      plan.jobs.push_back(std::move(job));
      // Filled in before the run is played, so one that fails still shows its car, name and seed.
      BalanceRun& run = plan.runs.emplace_back();
      run.car = car;
      run.name = cars[size_t(car)];
      run.seed = uint32_t(seed);
    }
  }
  return plan;
}

// Why a run gave no summary line: its exit code and the last line it wrote to its error output.
std::string Failure(int code, const std::filesystem::path& errors) {
  std::string why = code < 0 ? "failed to start" : "failed (exit " + std::to_string(code) + ")";
  std::string text = ReadTextFile(errors).value_or("");
  while (!text.empty() && text.back() == '\n') text.pop_back();
  // Text without a line break makes rfind return npos, and npos + 1 wraps to 0, so the whole text
  // counts as the last line.
  std::string last = text.substr(text.rfind('\n') + 1);
  return last.empty() ? why : why + ": " + last;
}

bool WriteFile(const std::filesystem::path& file, const std::function<void(std::ostream&)>& write) {
  std::ofstream out(file, std::ios::trunc);
  write(out);
  // A file that did not open and a write that failed both leave the stream in a failed state, so
  // this one check covers them.
  return bool(out.flush());
}

std::filesystem::path MakeScratch() {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-balance-XXXXXX").string();
  // mkdtemp replaces the X's inside the string itself, so the pattern then holds the real path. An
  // empty path means failure.
  return mkdtemp(pattern.data()) ? std::filesystem::path(pattern) : std::filesystem::path();
}

}  // namespace

int RunBalance(const BalanceOptions& options, const std::filesystem::path& program, const std::vector<std::string>& cars,
               const std::optional<std::filesystem::path>& assets, std::ostream& out, std::ostream& progress) {
  if (cars.empty()) {
    progress << "velkaro balance: the shop has no cars to play\n";
    return 1;
  }
  std::filesystem::path scratch = MakeScratch();
  std::error_code error;
  // Made before any child starts, so an unusable output folder is reported at once and not after a
  // long batch.
  std::filesystem::create_directories(options.out, error);
  if (scratch.empty() || error) {
    progress << "velkaro balance: cannot make " << (scratch.empty() ? "a temporary folder" : options.out.string())
             << "\n";
    return 1;
  }
  Plan plan = PlanRuns(options, cars, assets, scratch);
  // hardware_concurrency may return 0 when the count is unknown, hence the floor of one job.
  int jobs = options.jobs > 0 ? options.jobs : int(std::max(1u, std::thread::hardware_concurrency()));
  // On a terminal the progress line is rewritten in place; in a log each update is a line of its own.
  const char* end = isatty(STDERR_FILENO) ? "\r" : "\n";
  auto report = [&](size_t done) {
    progress << "balance: " << done << "/" << plan.jobs.size() << " runs done" << end << std::flush;
  };
  report(0);
  std::vector<int> codes = RunChildJobs(program, plan.jobs, jobs, report);
  // Moves off the line that was being rewritten, so the next message does not overwrite it.
  if (*end == '\r') progress << "\n";

  int finished = 0;
  for (size_t i = 0; i < plan.runs.size(); ++i) {
    std::string output = ReadTextFile(plan.jobs[i].output).value_or("");
    if (ReadRunLine(output, plan.runs[i])) {
      ++finished;
    } else {
      plan.runs[i].ended = Failure(codes[i], plan.jobs[i].errors);
    }
  }
  // Reuses the error code to keep a failed cleanup from throwing; the report is still written.
  std::filesystem::remove_all(scratch, error);

  // The SVG is tried only once the CSV is written. The table is printed in either case.
  bool written = WriteFile(options.out / "balance.csv", [&](std::ostream& o) { WriteBalanceCsv(o, plan.runs); }) &&
                 WriteFile(options.out / "balance.svg", [&](std::ostream& o) { WriteBalanceSvg(o, plan.runs); });
  out << BalanceTable(plan.runs);
  if (!written) progress << "velkaro balance: cannot write the report into " << options.out.string() << "\n";
  if (finished == 0) {
    progress << "velkaro balance: no run gave a summary; see the `ended` column of balance.csv\n";
  } else {
    out << "report: " << (options.out / "balance.csv").string() << ", " << (options.out / "balance.svg").string()
        << "\n";
  }
  return written && finished > 0 ? 0 : 1;
}

std::filesystem::path ProgramFile(const char* argv0) {
  std::error_code error;
  // Preferred to argv[0], which can be a bare name found through PATH; posix_spawn does not search
  // PATH.
  std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", error);
  return error ? std::filesystem::path(argv0) : self;
}

}  // namespace platform::app
