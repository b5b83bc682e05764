#pragma once
// Timed calls by name and resumable routines, both owned by a component and counted in the
// clock's scaled time (real time for real-time waits). A timed call or wait that begins in a frame
// ends at the earliest in the next one, and none ends while the time scale is 0.
#include "engine/base/ObjectId.h"
#include "engine/time/Clock.h"
#include "engine/time/Routine.h"

#include <map>
#include <queue>
#include <unordered_map>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class Component;
class World;

class Scheduler {
public:
  Scheduler(Clock& clock, World& world) : clock_(clock), world_(world) {}
  ~Scheduler();

  /// Calls `owner`'s operation `name` after `delay` seconds, then every `every` seconds when `every` >= 0.
  void Schedule(Component& owner, std::string name, float delay, float every = -1);
  /// Destroys `object` after `delay` seconds, whether it is active or not.
  void ScheduleRemoval(ObjectId object, float delay);
  /// Cancels `owner`'s pending calls of `name`, or all of them when `name` is empty.
  void Cancel(const Component& owner, std::string_view name);
  bool IsPending(const Component& owner, std::string_view name) const;

  /// Takes over `routine` for `owner` and runs it up to its first wait.
  RoutineId Start(Component& owner, Routine routine);
  /// Ends a routine; harmless when it has ended already.
  void Stop(RoutineId id);

  /// Runs the timed calls that are due, then resumes the routines whose waits are over.
  void RunDue();

  size_t pendingCalls() const { return pending_; }
  size_t liveRoutines() const { return routines_.size(); }

private:
  // A pending call sits in a slot of `calls_`; its id (0: the slot is free) tells a reused slot from it.
  struct Call {
    uint64_t id = 0;
    ObjectId object;
    uint16_t component = 0;
    std::string name;
    double due = 0;
    float every = -1;
    uint64_t scheduledFrame = 0;
    bool removal = false;
  };
  struct CallRef {
    uint32_t slot = 0;
    uint64_t id = 0;
  };
  struct DueEntry {
    double due;
    CallRef call;
    bool operator>(const DueEntry& o) const { return due != o.due ? due > o.due : call.id > o.call.id; }
  };
  struct RoutineEntry {
    Component* owner = nullptr;
    Routine::Handle handle;
    bool running = false;
    bool stopped = false;
  };

  // A component's identity that outlives it: its object's id and its place on the object.
  struct OwnerKey {
    ObjectId object;
    uint16_t component = 0;
    friend bool operator==(const OwnerKey&, const OwnerKey&) = default;
  };
  struct OwnerKeyHash {
    size_t operator()(const OwnerKey& key) const noexcept {
      return std::hash<uint64_t>{}(key.object.packed() * 31 + key.component);
    }
  };

  static OwnerKey KeyOf(const Component& owner);
  CallRef Add(Call call);
  Call* Find(CallRef ref);
  const Call* Find(CallRef ref) const;
  void Free(CallRef ref);
  void Erase(CallRef ref);
  void RunCalls();
  void ResumeRoutines();
  bool WaitIsOver(const Routine::promise_type& promise) const;
  void Resume(RoutineId id);
  void Finish(RoutineId id);

  Clock& clock_;
  World& world_;
  uint64_t nextCallId_ = 1;
  RoutineId nextRoutineId_ = 1;
  std::vector<Call> calls_;
  std::vector<uint32_t> freeCalls_;
  size_t pending_ = 0;
  // The pending calls of each component, so that cancelling costs what the component has pending, not
  // what the whole scene has (removing an object cancels the calls of each of its components).
  std::unordered_map<OwnerKey, std::vector<CallRef>, OwnerKeyHash> byOwner_;
  std::priority_queue<DueEntry, std::vector<DueEntry>, std::greater<>> dueOrder_;
  std::vector<DueEntry> later_;  // kept for its capacity
  std::map<RoutineId, RoutineEntry> routines_;
  std::vector<RoutineId> ready_;  // kept for its capacity
};

}  // namespace platform
