#include "ProgramRun.h"

#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <csignal>
#include <fstream>
#include <iterator>
#include <sstream>
#include <utility>

namespace faults_test {
namespace {

constexpr uid_t kNobody = 65534;

// In the child, before the program starts: makes the disk behave as `disk` says.
bool SetUpDisk(Disk disk, const std::filesystem::path& dataFolder) {
  if (disk == Disk::ReadOnly) {
    // Root writes anywhere, so the program runs as nobody, who may read the folder but not write it.
    if (geteuid() == 0 && (setgid(kNobody) != 0 || setuid(kNobody) != 0)) return false;
    return access(dataFolder.c_str(), W_OK) != 0;
  }
  if (disk == Disk::Full) {
    // A file size limit of zero refuses every byte; the signal it raises is ignored across exec, so
    // writes fail with an error as on a full disk.
    std::signal(SIGXFSZ, SIG_IGN);
    rlimit none{0, 0};
    return setrlimit(RLIMIT_FSIZE, &none) == 0;
  }
  return true;
}

std::vector<std::string> ProgramWords(const std::vector<std::string>& args) {
  std::vector<std::string> words = {VELKARO_PROGRAM};
  words.insert(words.end(), args.begin(), args.end());
  return words;
}

std::vector<char*> Argv(std::vector<std::string>& words) {
  std::vector<char*> argv;
  for (std::string& word : words) argv.push_back(word.data());
  argv.push_back(nullptr);
  return argv;
}

// What a child that ended with `status` printed.
ProgramOutput Collect(int status, const std::string& text) {
  ProgramOutput output;
  output.exitCode = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) output.lines.push_back(line);
  return output;
}

}  // namespace

int ProgramOutput::Count(std::string_view part) const {
  int count = 0;
  for (const std::string& line : lines) count += line.find(part) != std::string::npos;
  return count;
}

std::string ProgramOutput::Text() const {
  std::string text;
  for (const std::string& line : lines) text += line + "\n";
  return text;
}

ProgramOutput RunGame(const std::vector<std::string>& args, const std::filesystem::path& dataFolder, Disk disk) {
  std::vector<std::string> words = args;
  words.insert(words.end(), {"--data-dir", dataFolder.string()});
  return RunProgram(words, [&] { return SetUpDisk(disk, dataFolder); });
}

ProgramOutput RunProgram(const std::vector<std::string>& args, const std::function<bool()>& setUp) {
  std::vector<std::string> words = ProgramWords(args);
  std::vector<char*> argv = Argv(words);

  int pipe_[2];
  if (pipe(pipe_) != 0) return {};
  pid_t child = fork();
  if (child == 0) {
    close(pipe_[0]);
    dup2(pipe_[1], STDOUT_FILENO);
    dup2(pipe_[1], STDERR_FILENO);
    if (!setUp()) _exit(kCannotSetUp);
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(pipe_[1]);
  std::string text;
  char buffer[4096];
  for (ssize_t n; (n = read(pipe_[0], buffer, sizeof buffer)) > 0;) text.append(buffer, size_t(n));
  close(pipe_[0]);
  int status = 0;
  waitpid(child, &status, 0);
  return Collect(status, text);
}

BackgroundGame::BackgroundGame(const std::vector<std::string>& args, const std::filesystem::path& dataFolder) {
  std::string pattern = (std::filesystem::temp_directory_path() / "velkaro-run-XXXXXX").string();
  int file = mkstemp(pattern.data());
  if (file < 0) return;
  output_ = pattern;
  std::vector<std::string> words = ProgramWords(args);
  words.insert(words.end(), {"--data-dir", dataFolder.string()});
  std::vector<char*> argv = Argv(words);
  child_ = fork();
  if (child_ == 0) {
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    alarm(60);  // a hung game ends, and the test sees a signal
    execv(argv[0], argv.data());
    _exit(127);
  }
  close(file);
}

BackgroundGame::~BackgroundGame() {
  if (child_ > 0) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (!output_.empty()) std::filesystem::remove(output_);
}

void BackgroundGame::Pause() {
  if (child_ > 0) kill(child_, SIGSTOP);
}

void BackgroundGame::Resume() {
  if (child_ > 0) kill(child_, SIGCONT);
}

ProgramOutput BackgroundGame::Finish() {
  if (child_ <= 0) return {};
  int status = 0;
  waitpid(std::exchange(child_, -1), &status, 0);
  std::ifstream in(output_, std::ios::binary);
  std::string text((std::istreambuf_iterator<char>(in)), {});
  return Collect(status, text);
}

}  // namespace faults_test
