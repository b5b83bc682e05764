/*
 * Runs the game's program on a replay in a throwaway folder and turns its exit state and printed
 * lines into a Verdict. Play takes a slot, writes the files, lets PlayFile start the child, then
 * removes the folder and gives the slot back. The lock covers only the slot count, so replays run
 * side by side. ReadVerdict touches no shared state and works from the child's result alone.
 */
#include "Verifier.h"

#include "Secrets.h"

#include <charconv>
#include <fstream>
#include <sstream>

namespace platform::server {
namespace {

// The last line of `output` that starts with `prefix`, without the prefix.
std::string LastLine(const std::string& output, std::string_view prefix) {
  // Later matches overwrite earlier ones; no match gives an empty string.
  std::istringstream lines(output);
  std::string line, found;
  while (std::getline(lines, line))
    if (line.starts_with(prefix)) found = line.substr(prefix.size());
  return found;
}

// The value of `key=` in a summary line.
template <typename T>
bool Field(const std::string& line, std::string_view key, T& out) {
  // The leading space keeps "score" from matching inside "highscore=".
  std::string needle = " " + std::string(key) + "=";
  size_t at = (" " + line).find(needle);
  if (at == std::string::npos) return false;
  // The position counts the added space, hence the -1: for car in "score=42 car=3", 9 + 5 - 1 =
  // 13, the index of the 3.
  const char* begin = line.data() + at + needle.size() - 1;
  return std::from_chars(begin, line.data() + line.size(), out).ec == std::errc();
}

}  // namespace

Verifier::Verifier(VerifierSettings settings) : settings_(std::move(settings)) {
  // The replay runs inside its own folder: a relative --data-dir would name another place from there.
  settings_.scratch = std::filesystem::absolute(settings_.scratch);
  std::filesystem::create_directories(settings_.scratch);
}

std::string Verifier::GameVersion() {
  ChildLimits quick = settings_.limits;
  quick.wallMilliseconds = 20000;
  ChildResult child = RunChild({settings_.program.string(), "--version"}, {}, settings_.scratch.string(), quick);
  if (child.exitCode != 0) return {};
  std::string line = child.output.substr(0, child.output.find('\n'));
  // Without a space, rfind gives npos and the +1 wraps to 0, so the whole line is returned.
  return line.substr(line.rfind(' ') + 1);
}

Verdict Verifier::Play(const std::string& replayText) {
  {
    std::unique_lock lock(mutex_);
    // jobs must be at least 1, or this wait never ends.
    freed_.wait(lock, [&] { return running_ < settings_.jobs; });
    ++running_;
  }
  std::filesystem::path folder = settings_.scratch / RandomSecret().substr(0, 20);
  Verdict verdict;
  try {
    std::filesystem::create_directories(folder / "data");
    // The temporary stream closes at the end of this statement, so the file is written out before
    // the child opens it.
    std::ofstream(folder / "run.txt", std::ios::binary) << replayText;
    verdict = PlayFile(folder);
  } catch (const std::exception&) {
    // Catching here lets the cleanup and the release of the slot below still run.
    verdict.reason = "too_costly";
  }
  std::error_code ignored;
  // The error_code form reports a failed removal without throwing, which would skip the release of
  // the slot.
  std::filesystem::remove_all(folder, ignored);
  {
    std::lock_guard lock(mutex_);
    --running_;
  }
  freed_.notify_one();
  return verdict;
}

Verdict Verifier::PlayFile(const std::filesystem::path& folder) {
  std::vector<std::string> argv = {settings_.program.string(), "--replay", (folder / "run.txt").string(),
                                   "--data-dir", (folder / "data").string()};
  std::vector<std::string> env = {"HOME=" + folder.string(), "XDG_DATA_HOME=" + folder.string(), "LANG=C"};
  if (const char* assets = std::getenv("VELKARO_ASSETS")) env.push_back(std::string("VELKARO_ASSETS=") + assets);
  return ReadVerdict(RunChild(argv, env, folder.string(), settings_.limits));
}

Verdict ReadVerdict(const ChildResult& child) {
  Verdict verdict;
  // Tested first, because a child that was cut short may have left partial output.
  if (child.timedOut || child.tooMuchOutput || child.signal != 0) {
    verdict.reason = "too_costly";
    return verdict;
  }
  std::string run = LastLine(child.output, "run: ");
  std::string digest = LastLine(child.output, "digest: ");
  if (child.exitCode != 0) {
    // The program refuses a file it cannot read at once, before it prints a digest.
    verdict.reason = digest.empty() ? "malformed" : "diverged";
    return verdict;
  }
  // Exit code 0 is not enough. Fields read before a missing one stay filled, so callers must go by
  // played.
  if (run.empty() || digest.empty() || !Field(run, "score", verdict.score) || !Field(run, "car", verdict.car) ||
      !Field(run, "seed", verdict.seed)) {
    verdict.reason = "malformed";
    return verdict;
  }
  verdict.digest = digest;
  verdict.played = true;
  return verdict;
}

}  // namespace platform::server
