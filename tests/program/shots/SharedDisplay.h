#pragma once
// The window tests of a parallel run share one virtual display, and other tests' windows come and go
// under its one mouse pointer: a window would lose the keyboard focus (and pause the run, letting go
// of everything held) or see the pointer move to wherever it rests. While one of these lives, the
// window keeps the focus and sees only the pointer events the test itself pushes.
#include <SDL.h>

namespace shots_test {

class SharedDisplayGuard {
public:
  SharedDisplayGuard() { SDL_SetEventFilter(Keep, nullptr); }
  ~SharedDisplayGuard() { SDL_SetEventFilter(nullptr, nullptr); }
  SharedDisplayGuard(const SharedDisplayGuard&) = delete;
  SharedDisplayGuard& operator=(const SharedDisplayGuard&) = delete;

private:
  static int Keep(void*, SDL_Event* event) {
    if (event->type == SDL_MOUSEMOTION) return 0;
    return !(event->type == SDL_WINDOWEVENT && event->window.event == SDL_WINDOWEVENT_FOCUS_LOST);
  }
};

}  // namespace shots_test
