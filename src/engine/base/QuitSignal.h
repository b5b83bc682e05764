#pragma once
// A request to quit that arrives from outside the frames (the operating system's termination
// signals): raising it is safe inside a signal handler, and the engine's frame loop reads it after
// each frame and asks to quit, so the program ends through its normal quit steps.
namespace platform {

/// Marks that the program was asked to quit. Async-signal-safe: one lock-free atomic store.
void RaiseQuitSignal() noexcept;
/// Whether RaiseQuitSignal was called in this process.
bool QuitSignalRaised() noexcept;

}  // namespace platform
