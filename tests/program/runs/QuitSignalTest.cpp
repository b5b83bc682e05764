// A termination signal ends the real program through its quit steps, in every mode, with exit status 0.
#include <gtest/gtest.h>

#include <chrono>
#include <csignal>
#include <fcntl.h>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <spawn.h>
#include <sstream>
#include <string>
#include <sys/wait.h>
#include <thread>
#include <unistd.h>
#include <vector>

extern char** environ;

namespace {

std::string ReadAll(const std::filesystem::path& file) {
  std::ifstream in(file);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// Starts the program with its output in `out` and `extraEnvironment` on top of this process's; -1 when
// it cannot start.
pid_t Start(const std::vector<std::string>& args, const std::filesystem::path& out,
            const std::vector<std::string>& extraEnvironment) {
  std::vector<std::string> all = {VELKARO_PROGRAM};
  all.insert(all.end(), args.begin(), args.end());
  std::vector<char*> argv;
  for (std::string& arg : all) argv.push_back(arg.data());
  argv.push_back(nullptr);
  std::vector<std::string> environment(extraEnvironment);
  for (char** variable = environ; *variable; ++variable) environment.emplace_back(*variable);
  std::vector<char*> envp;
  for (std::string& variable : environment) envp.push_back(variable.data());
  envp.push_back(nullptr);
  posix_spawn_file_actions_t files;
  posix_spawn_file_actions_init(&files);
  posix_spawn_file_actions_addopen(&files, STDOUT_FILENO, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  posix_spawn_file_actions_adddup2(&files, STDOUT_FILENO, STDERR_FILENO);
  pid_t child = -1;
  if (posix_spawn(&child, argv[0], &files, nullptr, argv.data(), envp.data()) != 0) child = -1;
  posix_spawn_file_actions_destroy(&files);
  return child;
}

// Whether `file` comes to hold `part` within `seconds`.
bool Eventually(const std::filesystem::path& file, const std::string& part, double seconds) {
  const auto until = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
  while (std::chrono::steady_clock::now() < until) {
    if (ReadAll(file).find(part) != std::string::npos) return true;
    std::this_thread::sleep_for(std::chrono::milliseconds(20));
  }
  return false;
}

TEST(QuitSignal, TermIntAndHupRunTheQuitStepsAndExitZero) {
  const bool display = std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("velkaro-signal-" + std::to_string(::getpid()));
  struct Mode {
    const char* name;
    std::vector<std::string> args;
    bool window;
  } modes[] = {
      {"headless", {"--headless", "--frames", "100000000"}, false},
      {"autoplay", {"--headless", "--autoplay", "--seconds", "100000000"}, false},
      {"window", {"--frames", "100000000"}, true},
  };
  for (const Mode& mode : modes) {
    if (mode.window && !display) continue;  // the window's case runs under xvfb-run
    for (int signal : {SIGTERM, SIGINT, SIGHUP}) {
      SCOPED_TRACE(std::string(mode.name) + ", signal " + std::to_string(signal));
      std::filesystem::remove_all(folder);
      std::filesystem::create_directories(folder);
      std::vector<std::string> args = mode.args;
      args.insert(args.end(), {"--data-dir", folder.string(), "--assets", VELKARO_ASSETS_DIR});
      // In a sanitizer build the GL driver, unloaded at exit, leaks where no suppression can name it.
      const pid_t child = Start(args, folder / "out.txt",
                                mode.window ? std::vector<std::string>{"LSAN_OPTIONS=detect_leaks=0"} : std::vector<std::string>{});
      ASSERT_GT(child, 0);
      // Frames are running once the log has a line stamped with one.
      const bool running = Eventually(folder / "velkaro.log", "[frame ", 60);
      ::kill(child, signal);
      int status = 0;
      ASSERT_EQ(::waitpid(child, &status, 0), child);
      ASSERT_TRUE(running) << ReadAll(folder / "out.txt");
      ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status);
      EXPECT_EQ(WEXITSTATUS(status), 0) << ReadAll(folder / "out.txt");
      if (mode.window || std::string(mode.name) == "headless") {
        EXPECT_NE(ReadAll(folder / "velkaro.log").find("ConsentLog:Consent Destroyed."), std::string::npos)
            << "the game's quit step ran";
      } else {
        EXPECT_NE(ReadAll(folder / "out.txt").find("digest: "), std::string::npos) << "the run's summary was printed";
      }
    }
  }
  std::filesystem::remove_all(folder);
}

}  // namespace
