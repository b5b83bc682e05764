/*
 * Runs delayed or repeating named calls, delayed object removals and coroutines against the game
 * clock. Calls live in calls_ by id, while dueOrder_ holds their due times and byOwner_ lists the
 * ids of each component. Cancelling leaves the dueOrder_ entry behind, and RunCalls skips ids it
 * no longer finds. Each RunDue handles calls first, then resumes the routines whose wait is over.
 */
#include "platform/time/Scheduler.h"

#include "platform/core/Component.h"
#include "platform/core/Log.h"
#include "platform/core/SceneObject.h"
#include "platform/core/World.h"

#include <algorithm>

namespace platform {

// The scheduler owns the coroutine frames it took over in Start, and a suspended frame is freed
// only by destroy.
Scheduler::~Scheduler() {
  for (auto& [id, entry] : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
}

// A negative delay counts as 0, and a negative `every` means the call runs once. The current frame
// is stored so that the call cannot run before the next one.
void Scheduler::Schedule(Component& owner, std::string name, float delay, float every) {
  uint64_t id = nextCallId_++;
  Call call{owner.object().id(), owner.indexInObject_, std::move(name), clock_.time() + std::max(delay, 0.0f),
            every, clock_.frame()};
  dueOrder_.push({call.due, id});
  byOwner_[KeyOf(owner)].push_back(id);
  calls_.emplace(id, std::move(call));
}

// Left out of byOwner_, so Cancel and IsPending never see a removal.
void Scheduler::ScheduleRemoval(ObjectId object, float delay) {
  uint64_t id = nextCallId_++;
  Call call{object, 0, {}, clock_.time() + std::max(delay, 0.0f), -1, clock_.frame(), true};
  dueOrder_.push({call.due, id});
  calls_.emplace(id, std::move(call));
}

Scheduler::OwnerKey Scheduler::KeyOf(const Component& owner) {
  return {owner.object().id(), owner.indexInObject_};
}

// Takes the call out of its owner's list too, because Cancel and IsPending expect every listed id
// to exist in calls_.
void Scheduler::Erase(std::map<uint64_t, Call>::iterator call) {
  if (!call->second.removal) {
    auto owned = byOwner_.find({call->second.object, call->second.component});
    if (owned != byOwner_.end()) {
      std::erase(owned->second, call->first);
      if (owned->second.empty()) byOwner_.erase(owned);
    }
  }
  calls_.erase(call);
}

// An empty name cancels all of the owner's calls.
void Scheduler::Cancel(const Component& owner, std::string_view name) {
  auto owned = byOwner_.find(KeyOf(owner));
  if (owned == byOwner_.end()) return;
  std::vector<uint64_t>& ids = owned->second;
  std::erase_if(ids, [&](uint64_t id) {
    auto call = calls_.find(id);
    if (!name.empty() && call->second.name != name) return false;
    calls_.erase(call);
    return true;
  });
  if (ids.empty()) byOwner_.erase(owned);
}

bool Scheduler::IsPending(const Component& owner, std::string_view name) const {
  auto owned = byOwner_.find(KeyOf(owner));
  if (owned == byOwner_.end()) return false;
  return std::any_of(owned->second.begin(), owned->second.end(),
                     [&](uint64_t id) { return calls_.at(id).name == name; });
}

void Scheduler::RunDue() {
  RunCalls();
  ResumeRoutines();
}

void Scheduler::RunCalls() {
  // At time scale 0 nothing runs, not even calls that are already due.
  if (clock_.scale() == 0) return;
  // Entries to try again are kept aside until the loop ends. Pushed back at once, an overdue one
  // would return to the top and the loop would never finish.
  std::vector<DueEntry> later;
  while (!dueOrder_.empty() && dueOrder_.top().due <= clock_.time()) {
    DueEntry entry = dueOrder_.top();
    dueOrder_.pop();
    auto found = calls_.find(entry.id);
    if (found == calls_.end()) continue;  // cancelled
    Call& call = found->second;
    if (call.scheduledFrame >= clock_.frame()) {
      later.push_back(entry);
      continue;
    }
    if (call.removal) {
      if (SceneObject* object = world_.Resolve(call.object)) world_.Destroy(*object);
      Erase(found);
      continue;
    }
    Component* owner = world_.ResolveComponent(call.object, call.component);
    if (!owner) {
      Erase(found);
      continue;
    }
    // Copied because Erase below destroys the Call that holds the name.
    std::string name = call.name;
    // The next due time counts from the previous one, not from now. A call due at 2.0 with `every`
    // 0.5 that runs at 3.2 is next due at 2.5, so it catches up by one run per frame.
    if (call.every >= 0) {
      // At most once a frame, so a rate of 0 means every frame rather than a spin.
      call.due += call.every;
      call.scheduledFrame = clock_.frame();
      later.push_back({call.due, entry.id});
    } else {
      Erase(found);
    }
    // Invoked last, when the bookkeeping is done, so the method may cancel its own repeat: the id
    // is then gone from calls_ and its entry in `later` is skipped next time.
    world_.Invoke(*owner, name, Value{});
  }
  for (const DueEntry& entry : later) dueOrder_.push(entry);
}

// Runs the routine at once up to its first wait, so it may already be finished when the id is
// returned. An invalid routine gives 0.
RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineId id = nextRoutineId_++;
  routines_.emplace(id, RoutineEntry{&owner, routine.Release()});
  owner.routines_.push_back(id);
  Resume(id);
  return id;
}

// A routine may stop itself, but its frame cannot be destroyed while it executes. It is then only
// marked, and Resume finishes it once control returns.
void Scheduler::Stop(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  found->second.stopped = true;
  if (!found->second.running) Finish(id);
}

void Scheduler::Finish(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  RoutineEntry& entry = found->second;
  std::erase(entry.owner->routines_, id);
  entry.handle.destroy();
  routines_.erase(found);
}

void Scheduler::Resume(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  Routine::Handle handle = found->second.handle;
  found->second.running = true;
  // Cleared so that a wait from the previous suspension does not carry over.
  handle.promise().wait = WaitKind::None;
  handle.resume();
  // The routine may have started others, so look it up again.
  found = routines_.find(id);
  found->second.running = false;
  if (found->second.stopped || handle.done()) Finish(id);
}

bool Scheduler::WaitIsOver(const Routine::promise_type& promise) const {
  // A wait begun in this frame lasts at least until the next, whatever its kind.
  if (promise.startFrame >= clock_.frame()) return false;
  switch (promise.wait) {
    case WaitKind::ScaledSeconds:
      // Scaled waits hold while time is stopped; real-time waits go on.
      return clock_.scale() != 0 && clock_.time() >= promise.until;
    case WaitKind::RealSeconds:
      return clock_.realTime() >= promise.until;
    case WaitKind::NextFrame:
      return true;
    case WaitKind::Condition:
      return !promise.condition || promise.condition();
    case WaitKind::None:
      return true;
  }
  return true;
}

// Collects the ready ids before resuming any, since a resumed routine can start or stop others and
// change routines_ during the walk.
void Scheduler::ResumeRoutines() {
  std::vector<RoutineId> ready;
  ready.reserve(routines_.size());
  for (auto& [id, entry] : routines_) {
    if (!entry.stopped && WaitIsOver(entry.handle.promise())) ready.push_back(id);
  }
  for (RoutineId id : ready) {
    // Looked up again because a routine resumed earlier in this loop may have stopped this one.
    auto found = routines_.find(id);
    if (found != routines_.end() && !found->second.stopped) Resume(id);
  }
}

}  // namespace platform
