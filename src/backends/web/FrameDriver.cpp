// The browser calls the frames: one step per animation frame, so that each returns to the page to draw
// and receive events.
#include "app/FrameDriver.h"

#include <emscripten.h>

#include <algorithm>
#include <utility>

namespace platform::app {

namespace {

struct Loop {
  std::function<bool()> step;
  std::function<int()> finish;
  bool stepping = false;
};

Loop& TheLoop() {
  static Loop loop;
  return loop;
}

void StepOnce(void* data) {
  auto* loop = static_cast<Loop*>(data);
  if (loop->stepping || !loop->step) return;
  loop->stepping = true;
  const bool goOn = loop->step();
  loop->stepping = false;
  if (goOn) return;
  loop->step = nullptr;
  emscripten_cancel_main_loop();
  emscripten_force_exit(loop->finish());
}

}  // namespace

void CatchQuitSignals() {}  // a page is closed, never signalled

int RunSteps(std::function<bool()> step, std::function<int()> finish) {
  Loop& loop = TheLoop();
  loop = {std::move(step), std::move(finish)};
  // 0 frames per second: the browser's animation frames. No simulated infinite loop: the exception
  // it throws would run the destructors on the way out, since the program catches exceptions.
  emscripten_set_main_loop_arg(StepOnce, &loop, 0, 0);
  return kFramesGoOnInBrowser;
}

void StepNow() { StepOnce(&TheLoop()); }

// Animation frames come at the display's rate, taken as 60 a second.
void PaceSteps(int framesPerSecond) {
  static int interval = 1;
  const int wanted = framesPerSecond > 0 ? std::max(1, (60 + framesPerSecond / 2) / framesPerSecond) : 1;
  if (wanted == interval || !TheLoop().step) return;
  interval = wanted;
  emscripten_set_main_loop_timing(EM_TIMING_RAF, interval);
}

}  // namespace platform::app
