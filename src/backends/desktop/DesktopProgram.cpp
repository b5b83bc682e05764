// The program on the desktop: its own loop calls the frames, the data folder is on disk, and there is
// no page to show the screen dump to.
#include "app/DataFolder.h"
#include "app/FrameDriver.h"
#include "engine/base/QuitSignal.h"
#include "tools/script/ScreenDump.h"

#include <algorithm>
#include <chrono>
#include <csignal>
#include <thread>

namespace platform::app {

namespace {

std::chrono::steady_clock::duration& StepLength() {
  static std::chrono::steady_clock::duration length{};
  return length;
}

}  // namespace

int RunSteps(std::function<bool()> step, std::function<int()> finish) {
  auto due = std::chrono::steady_clock::now();
  while (step()) {
    // A paced loop sleeps until the next step is due; one that fell behind starts afresh from now.
    due = std::max(due + StepLength(), std::chrono::steady_clock::now());
    if (StepLength().count() > 0) std::this_thread::sleep_until(due);
  }
  return finish();
}

void PaceSteps(int framesPerSecond) {
  using std::chrono::steady_clock;
  StepLength() = framesPerSecond > 0 ? steady_clock::duration(std::chrono::seconds(1)) / framesPerSecond
                                     : steady_clock::duration{};
}

void StepNow() {}

void CatchQuitSignals() {
  struct sigaction action {};
  action.sa_handler = [](int) { RaiseQuitSignal(); };
  action.sa_flags = SA_RESETHAND | SA_RESTART;  // the next one acts as if uncaught
  sigemptyset(&action.sa_mask);
  for (int signal : {SIGTERM, SIGINT, SIGHUP}) sigaction(signal, &action, nullptr);
}

void PersistDataFolder() {}

}  // namespace platform::app

namespace platform::script {

void ShowDumpToPage(Engine&, DumpSources) {}

}  // namespace platform::script
