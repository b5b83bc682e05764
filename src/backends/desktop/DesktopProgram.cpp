// The program on the desktop: its own loop calls the frames, the data folder is on disk, and there is
// no page to show the screen dump to.
#include "app/DataFolder.h"
#include "app/FrameDriver.h"
#include "tools/script/ScreenDump.h"

namespace platform::app {

int RunSteps(std::function<bool()> step, std::function<int()> finish) {
  while (step()) {
  }
  return finish();
}

void StepNow() {}

void PersistDataFolder() {}

}  // namespace platform::app

namespace platform::script {

void ShowDumpToPage(Engine&, DumpSources) {}

}  // namespace platform::script
