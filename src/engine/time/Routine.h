#pragma once
// Resumable routines: C++20 coroutines owned by a component and resumed by the scheduler.
// A routine is running (between resumptions), waiting on one of the waits below, or done.
//
//   Routine Blink() {
//     co_await WaitSeconds(0.5f);   // scaled time; frozen while the time scale is 0
//     co_await NextFrame();
//   }
#include "engine/time/Clock.h"

#include <coroutine>
#include <cstdint>
#include <functional>
#include <utility>

namespace platform {

using RoutineId = uint64_t;

enum class WaitKind { None, ScaledSeconds, RealSeconds, NextFrame, Condition };

class Routine {
public:
  struct promise_type {
    const Clock* clock = nullptr;  // the scheduler's, set when it takes the routine over
    WaitKind wait = WaitKind::None;
    double until = 0;           // clock time at which a timed wait ends
    uint64_t startFrame = 0;    // frame in which the wait began; it ends in a later frame
    std::function<bool()> condition;

    Routine get_return_object() { return Routine(std::coroutine_handle<promise_type>::from_promise(*this)); }
    std::suspend_always initial_suspend() noexcept { return {}; }
    std::suspend_always final_suspend() noexcept { return {}; }
    void return_void() {}
    void unhandled_exception();
  };
  using Handle = std::coroutine_handle<promise_type>;

  Routine() = default;
  explicit Routine(Handle handle) : handle_(handle) {}
  Routine(Routine&& other) noexcept : handle_(std::exchange(other.handle_, {})) {}
  Routine& operator=(Routine&& other) noexcept {
    if (this != &other) {
      Reset();
      handle_ = std::exchange(other.handle_, {});
    }
    return *this;
  }
  Routine(const Routine&) = delete;
  Routine& operator=(const Routine&) = delete;
  ~Routine() { Reset(); }

  /// Hands the coroutine frame over to the scheduler.
  Handle Release() { return std::exchange(handle_, {}); }
  bool valid() const { return bool(handle_); }

private:
  void Reset() {
    if (handle_) handle_.destroy();
    handle_ = {};
  }
  Handle handle_;
};

/// Shared part of every wait: records what the routine waits for in its promise.
struct WaitBase {
  bool await_ready() const noexcept { return false; }
  void await_resume() const noexcept {}
};

/// Waits `seconds` of scaled time; ends at the earliest in the next frame, never while the scale is 0.
struct WaitSeconds : WaitBase {
  explicit WaitSeconds(float seconds) : seconds(seconds) {}
  void await_suspend(Routine::Handle h) const;
  float seconds;
};

/// Waits `seconds` of real time (runs while paused); ends at the earliest in the next frame.
struct WaitRealSeconds : WaitBase {
  explicit WaitRealSeconds(float seconds) : seconds(seconds) {}
  void await_suspend(Routine::Handle h) const;
  float seconds;
};

/// Waits until the next frame.
struct NextFrame : WaitBase {
  void await_suspend(Routine::Handle h) const;
};

/// Waits until `condition` holds, checked once a frame from the next frame on. With g++ 12 a lambda
/// with an owning capture (a shared_ptr) may be destroyed too early inside a co_await expression:
/// capture plain pointers or handles.
struct WaitUntil : WaitBase {
  explicit WaitUntil(std::function<bool()> condition) : condition(std::move(condition)) {}
  void await_suspend(Routine::Handle h) const;
  std::function<bool()> condition;
};

}  // namespace platform
