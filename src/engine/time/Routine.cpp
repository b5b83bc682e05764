/*
 * Records in a routine's promise what it waits for at the moment it suspends, and logs an
 * exception that ends it.
 */
#include "engine/time/Routine.h"

#include "engine/base/Log.h"

#include <exception>

namespace platform {

void Routine::promise_type::unhandled_exception() {
  try {
    // Rethrown only to learn its type; both handlers swallow it, so the routine still reaches its
    // final suspend.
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
  // Reads the clock, so it must be set before the routine first runs.
  promise.startFrame = promise.clock->frame();
}
}  // namespace

void WaitSeconds::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::ScaledSeconds);
  // An absolute deadline: waiting 2 seconds at time 10 stores 12.
  h.promise().until = h.promise().clock->time() + seconds;
}

void WaitRealSeconds::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::RealSeconds);
  h.promise().until = h.promise().clock->realTime() + seconds;
}

void NextFrame::await_suspend(Routine::Handle h) const { BeginWait(h, WaitKind::NextFrame); }

void WaitUntil::await_suspend(Routine::Handle h) const {
  BeginWait(h, WaitKind::Condition);
  h.promise().condition = condition;
}

}  // namespace platform
