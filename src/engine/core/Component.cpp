/*
 * Forwards a component's requests to the world and scheduler reached through its object. The calls
 * use object_ unchecked and it starts out null, so the component must already be attached to an
 * object. Routines start from a Routine value or by registered name, and routines_ holds the ids
 * that StopAllRoutines goes through.
 */
#include "engine/core/Component.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "engine/core/Scheduler.h"

namespace platform {

Transform& Component::transform() const { return object_->transform(); }

void Component::SetEnabled(bool enabled) { object_->world().SetComponentEnabled(*this, enabled); }

void Component::CallAfter(std::string name, float delay) { object_->world().scheduler().Schedule(*this, std::move(name), delay); }

void Component::CallRepeating(std::string name, float first, float every) {
  object_->world().scheduler().Schedule(*this, std::move(name), first, every < 0 ? 0 : every);
}

void Component::CancelCalls(std::string_view name) { object_->world().scheduler().Cancel(*this, name); }

bool Component::IsCallPending(std::string_view name) const { return object_->world().scheduler().IsPending(*this, name); }

RoutineId Component::StartRoutine(Routine routine) { return object_->world().scheduler().Start(*this, std::move(routine)); }

RoutineId Component::StartRoutine(std::string_view name, const Value& argument) {
  // An operation that exists but is no routine is refused like a missing one, before anything is
  // invoked.
  const OpInfo* op = type_->FindOp(name);
  if (!op || !op->isRoutine) {
    object_->world().LogOnce("no routine `" + std::string(name) + "` on " + type_->name + " of object " +
                             object_->path());
    return 0;
  }
  // The new id is read off the list: if it grew from 2 entries to 3, the last one is returned;
  // without growth the result is 0.
  size_t before = routines_.size();
  object_->world().Invoke(*this, name, argument);
  return routines_.size() > before ? routines_.back() : 0;
}

void Component::StopRoutine(RoutineId id) { object_->world().scheduler().Stop(id); }

void Component::StopAllRoutines() {
  // Walks a copy, so the loop stays valid even if stopping a routine changes routines_.
  std::vector<RoutineId> all = routines_;
  for (RoutineId id : all) StopRoutine(id);
}

void Component::RemoveAfter(float seconds) { object_->world().scheduler().ScheduleRemoval(object_->id(), seconds); }

}  // namespace platform
