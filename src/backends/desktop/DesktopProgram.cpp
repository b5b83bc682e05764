// The program on the desktop: its own loop calls the frames, the data folder is on disk, and there is
// no page to show the screen dump to.
#include "app/DataFolder.h"
#include "app/FrameDriver.h"
#include "engine/base/QuitSignal.h"
#include "tools/script/ScreenDump.h"

#include <csignal>

namespace platform::app {

int RunSteps(std::function<bool()> step, std::function<int()> finish) {
  while (step()) {
  }
  return finish();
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
