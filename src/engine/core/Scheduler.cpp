/*
 * Keeps timed calls and coroutines for components and advances both from RunDue, calls first. A
 * call lives in a reusable slot, with a queue ordering calls by due time and a map listing them by
 * owner. Cancelling frees the slot but leaves the queue entry, which is dropped when it surfaces
 * because its id no longer matches. Routines sit in a map ordered by id, and each is also listed
 * on its owner.
 */
#include "engine/core/Scheduler.h"

#include "engine/core/Component.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"

#include <algorithm>

namespace platform {

Scheduler::~Scheduler() {
  for (auto& [id, entry] : routines_) {
    if (entry.handle) entry.handle.destroy();
  }
}

// A negative delay counts as 0. The owner is stored as object id and index rather than as a
// pointer, so the call can outlast the component and is dropped when it comes due.
void Scheduler::Schedule(Component& owner, std::string name, float delay, float every) {
  CallRef ref = Add({0, owner.object().id(), owner.indexInObject_, std::move(name),
                     clock_.time() + std::max(delay, 0.0f), every, clock_.frame()});
  byOwner_[KeyOf(owner)].push_back(ref);
}

// Not entered in `byOwner_`, so Cancel never reaches a removal.
void Scheduler::ScheduleRemoval(ObjectId object, float delay) {
  Add({0, object, 0, {}, clock_.time() + std::max(delay, 0.0f), -1, clock_.frame(), true});
}

Scheduler::OwnerKey Scheduler::KeyOf(const Component& owner) {
  return {owner.object().id(), owner.indexInObject_};
}

Scheduler::CallRef Scheduler::Add(Call call) {
  uint32_t slot;
  if (!freeCalls_.empty()) {
    slot = freeCalls_.back();
    freeCalls_.pop_back();
  } else {
    slot = uint32_t(calls_.size());
    calls_.emplace_back();
  }
  // Ids are not reused, though slots are. If call 7 in slot 3 is cancelled and call 12 takes the
  // slot, a reference to {3, 7} finds nothing.
  call.id = nextCallId_++;
  Call& stored = calls_[slot];
  // Assigned field by field, so a reused slot keeps its name's storage.
  stored.id = call.id;
  stored.object = call.object;
  stored.component = call.component;
  stored.name.assign(call.name);
  stored.due = call.due;
  stored.every = call.every;
  stored.scheduledFrame = call.scheduledFrame;
  stored.removal = call.removal;
  ++pending_;
  CallRef ref{slot, call.id};
  dueOrder_.push({call.due, ref});
  return ref;
}

Scheduler::Call* Scheduler::Find(CallRef ref) {
  return ref.slot < calls_.size() && calls_[ref.slot].id == ref.id ? &calls_[ref.slot] : nullptr;
}

const Scheduler::Call* Scheduler::Find(CallRef ref) const {
  return ref.slot < calls_.size() && calls_[ref.slot].id == ref.id ? &calls_[ref.slot] : nullptr;
}

void Scheduler::Free(CallRef ref) {
  calls_[ref.slot].id = 0;
  freeCalls_.push_back(ref.slot);
  --pending_;
}

void Scheduler::Erase(CallRef ref) {
  const Call& call = calls_[ref.slot];
  if (!call.removal) {
    auto owned = byOwner_.find({call.object, call.component});
    if (owned != byOwner_.end()) {
      std::erase_if(owned->second, [&](CallRef r) { return r.id == ref.id; });
      if (owned->second.empty()) byOwner_.erase(owned);
    }
  }
  Free(ref);
}

void Scheduler::Cancel(const Component& owner, std::string_view name) {
  auto owned = byOwner_.find(KeyOf(owner));
  if (owned == byOwner_.end()) return;
  std::vector<CallRef>& refs = owned->second;
  // Calls Free rather than Erase, which would edit this same list during the filtering. Find is
  // used unchecked because the list holds pending calls only.
  std::erase_if(refs, [&](CallRef ref) {
    if (!name.empty() && Find(ref)->name != name) return false;
    Free(ref);
    return true;
  });
  if (refs.empty()) byOwner_.erase(owned);
}

bool Scheduler::IsPending(const Component& owner, std::string_view name) const {
  auto owned = byOwner_.find(KeyOf(owner));
  if (owned == byOwner_.end()) return false;
  return std::any_of(owned->second.begin(), owned->second.end(),
                     [&](CallRef ref) { return Find(ref)->name == name; });
}

void Scheduler::RunDue() {
  RunCalls();
  ResumeRoutines();
}

void Scheduler::RunCalls() {
  if (clock_.scale() == 0) return;
  later_.clear();
  while (!dueOrder_.empty() && dueOrder_.top().due <= clock_.time()) {
    DueEntry entry = dueOrder_.top();
    dueOrder_.pop();
    Call* found = Find(entry.call);
    if (!found) continue;  // cancelled
    Call& call = *found;
    // A call made during this pass may already be due, but has to wait for a later frame. Setting
    // it aside in `later_` keeps the loop from popping it again at once.
    if (call.scheduledFrame >= clock_.frame()) {
      later_.push_back(entry);
      continue;
    }
    if (call.removal) {
      if (SceneObject* object = world_.Resolve(call.object)) world_.Destroy(*object);
      Erase(entry.call);
      continue;
    }
    Component* owner = world_.ResolveComponent(call.object, call.component);
    if (!owner) {
      Erase(entry.call);
      continue;
    }
    // The name is copied because the operation may schedule calls, which can reuse this slot or
    // reallocate `calls_`.
    std::string name = call.name;
    if (call.every >= 0) {
      // At most once a frame, so a rate of 0 means every frame rather than a spin.
      call.due += call.every;
      call.scheduledFrame = clock_.frame();
      later_.push_back({call.due, entry.call});
    } else {
      // Erased before the operation runs, so that the operation sees itself as no longer pending
      // and can schedule itself again.
      Erase(entry.call);
    }
    world_.Invoke(*owner, name, Value{});
  }
  for (const DueEntry& entry : later_) dueOrder_.push(entry);
}

RoutineId Scheduler::Start(Component& owner, Routine routine) {
  if (!routine.valid()) return 0;
  RoutineId id = nextRoutineId_++;
  Routine::Handle handle = routine.Release();
  handle.promise().clock = &clock_;
  // Registered before the first Resume, which expects to find the entry. A routine that ends
  // without waiting is already gone when its id is returned.
  routines_.emplace(id, RoutineEntry{&owner, handle});
  owner.routines_.push_back(id);
  Resume(id);
  return id;
}

void Scheduler::Stop(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  // A running coroutine must not have its frame destroyed, so it is only marked here and Resume
  // finishes it at its next suspension.
  found->second.stopped = true;
  if (!found->second.running) Finish(id);
}

void Scheduler::Finish(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  RoutineEntry& entry = found->second;
  // `owner` is a plain pointer, so a component's routines have to be stopped before it is
  // destroyed.
  std::erase(entry.owner->routines_, id);
  entry.handle.destroy();
  routines_.erase(found);
}

void Scheduler::Resume(RoutineId id) {
  auto found = routines_.find(id);
  if (found == routines_.end()) return;
  Routine::Handle handle = found->second.handle;
  found->second.running = true;
  handle.promise().wait = WaitKind::None;
  handle.resume();
  // The routine may have started others, so look it up again.
  found = routines_.find(id);
  found->second.running = false;
  if (found->second.stopped || handle.done()) Finish(id);
}

bool Scheduler::WaitIsOver(const Routine::promise_type& promise) const {
  // Holds back a wait begun in this frame, whatever its kind. After that, a time scale of 0 blocks
  // scaled seconds only, and a missing condition counts as met.
  if (promise.startFrame >= clock_.frame()) return false;
  switch (promise.wait) {
    case WaitKind::ScaledSeconds:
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

void Scheduler::ResumeRoutines() {
  // Ids are collected first because resuming can add or remove map entries. Each is looked up
  // again, since an earlier routine may have stopped it. They resume in the order they were
  // started.
  ready_.clear();
  for (auto& [id, entry] : routines_) {
    if (!entry.stopped && WaitIsOver(entry.handle.promise())) ready_.push_back(id);
  }
  for (RoutineId id : ready_) {
    auto found = routines_.find(id);
    if (found != routines_.end() && !found->second.stopped) Resume(id);
  }
}

}  // namespace platform
