#pragma once
// Who calls the frames: the program's own loop on the desktop, the browser's animation frames on the
// web (a frame must return to the browser for the page to draw and receive events).
#include <functional>

namespace platform::app {

/// What RunSteps returns in the browser: the frames go on after the call, so everything they use must
/// outlive the caller (the page keeps the runtime alive).
inline constexpr int kFramesGoOnInBrowser = -1000;

/// Calls `step` until it returns false, then returns `finish()`. In the browser `step` runs once per
/// animation frame from the call on and this returns kFramesGoOnInBrowser at once; `finish` runs when
/// the loop ends and its result is the program's exit code.
int RunSteps(std::function<bool()> step, std::function<int()> finish);

/// Holds the steps to `framesPerSecond` at most from the next one on (the battery saver's 30); 0 lets
/// them run as fast as the display shows frames. The desktop waits out the rest of each frame; the
/// browser steps on every second (third, ...) animation frame.
void PaceSteps(int framesPerSecond);

/// In the browser, runs the next step at once, outside the animation frames (inside an input event, so
/// that the step acts within the player's gesture); nothing while a step runs or when no loop does.
/// Elsewhere nothing.
void StepNow();

/// Turns the termination signals (SIGTERM, SIGINT, SIGHUP) into a quit request the frame loop takes up
/// (RaiseQuitSignal), so that the quit steps run and the program exits 0; a second signal ends the
/// program at once. Call it before the window opens. Nothing where there are no signals.
void CatchQuitSignals();

}  // namespace platform::app
