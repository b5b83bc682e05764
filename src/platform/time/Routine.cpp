/*
 * Records in a coroutine's promise what the routine waits for, and logs an exception that escapes
 * it. Each await_suspend goes through BeginWait to store the kind of wait and the frame it began
 * in; timed waits add an absolute end time and WaitUntil adds its condition.
 */
#include "platform/time/Routine.h"

#include "platform/core/Engine.h"
#include "platform/core/Log.h"

#include <exception>

namespace platform {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type; it goes no further, so the routine simply ends and whoever
    // resumed it carries on.
    throw;
  } catch (const std::exception& e) {
    log::Error(std::string("routine ended by an exception: ") + e.what());
  } catch (...) {
    log::Error("routine ended by an unknown exception");
  }
}

namespace {
void BeginWait(Routine::Handle h, WaitKind kind) {
  auto& promise = h.promise();
  promise.wait = kind;
  promise.startFrame = GetClock().frame();
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::ScaledSeconds);
  // An end time, not a duration: 0.5 seconds begun at time 10 ends at 10.5.
  h.promise().until = GetClock().time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::RealSeconds);
  h.promise().until = GetClock().realTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::NextFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Condition);
  h.promise().condition = condition;
}

}  // namespace platform
