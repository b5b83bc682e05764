#pragma once
// Base of every component: the engine calls its steps (see World for the order) and owns it.
// A component may schedule timed calls and routines; both end with its object.
#include "engine/base/ObjectId.h"
#include "engine/base/Value.h"
#include "engine/time/Routine.h"

#include <array>
#include <atomic>
#include <cstdint>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

namespace platform {

class SceneObject;
class Transform;
class World;
class Collider;
struct TypeInfo;
class Component;
namespace detail {
uint16_t IndexOf(const Component* component);
}

class Component {
public:
  Component() = default;
  Component(const Component&) = delete;
  Component& operator=(const Component&) = delete;
  virtual ~Component() = default;

  /// Once, when the object first becomes active in a live scene (before any enable).
  virtual void OnCreated() {}
  /// Each time the component becomes enabled and its object active.
  virtual void OnEnabled() {}
  /// Once, before the component's first physics or frame step.
  virtual void OnStarted() {}
  /// Every frame while enabled.
  virtual void OnFrame() {}
  /// Every frame after all frame steps, timed calls and routines.
  virtual void OnAfterFrame() {}
  /// Every fixed physics step (0.02 s of scaled time).
  virtual void OnPhysicsStep() {}
  /// The first physics step in which a trigger pair involving this object overlaps.
  virtual void OnTriggerEntered(Collider& /*other*/) {}
  /// Every physics step in which the pair overlaps, the first included.
  virtual void OnTriggerStayed(Collider& /*other*/) {}
  /// Each time the component stops being enabled and active (also before destruction).
  virtual void OnDisabled() {}
  /// Once, when the object leaves the scene.
  virtual void OnDestroyed() {}

  SceneObject& object() const { return *object_; }
  Transform& transform() const;
  /// The registered type of this component.
  const TypeInfo& type() const { return *type_; }

  bool enabled() const { return enabled_; }
  /// Enables or disables this component alone; its object's active flag is unchanged.
  void SetEnabled(bool enabled);
  /// Enabled and on an object active in a live scene: the engine steps it.
  bool isRunning() const { return running_; }

  /// Calls the operation `name` of this component after `delay` seconds of scaled time.
  void CallAfter(std::string name, float delay);
  /// Calls `name` after `first` seconds, then every `every` seconds, of scaled time.
  void CallRepeating(std::string name, float first, float every);
  /// Cancels the pending calls of `name` (all pending calls when `name` is empty).
  void CancelCalls(std::string_view name = {});
  /// Whether a call of `name` is pending.
  bool IsCallPending(std::string_view name) const;

  /// Starts a routine owned by this component; it runs at once up to its first wait.
  RoutineId StartRoutine(Routine routine);
  /// Starts the routine operation registered as `name`, with an optional argument.
  RoutineId StartRoutine(std::string_view name, const Value& argument = {});
  /// Stops one routine of this component; harmless when it has ended already.
  void StopRoutine(RoutineId id);
  void StopAllRoutines();

  /// Destroys this component's object after `seconds` of scaled time (at the end of that frame).
  void RemoveAfter(float seconds);

private:
  friend class World;
  friend class Scheduler;
  friend uint16_t detail::IndexOf(const Component* component);
  template <class T>
  friend T* ComponentCast(Component* component);

  SceneObject* object_ = nullptr;
  const TypeInfo* type_ = nullptr;
  uint16_t indexInObject_ = 0;
  uint16_t typeIndex_ = UINT16_MAX;  // of type_, read by ComponentCast without TypeInfo's definition
  bool enabled_ = true;
  bool created_ = false;
  bool started_ = false;
  bool running_ = false;
  bool startQueued_ = false;
  int32_t frameSlot_ = -1;
  int32_t afterFrameSlot_ = -1;
  int32_t physicsSlot_ = -1;
  int32_t typeSlot_ = -1;
  std::vector<RoutineId> routines_;
};

namespace detail {
/// Registered types whose kinship ComponentCast remembers; later ones fall back to dynamic_cast.
inline constexpr size_t kRememberedTypes = 256;
enum class Kinship : uint8_t { Unknown, Is, IsNot };
/// Per type T: whether the components of each registered type (by index) are a T. Every component of one
/// registered type has the same C++ type, so one dynamic_cast per pair of types answers for all of them.
template <class T>
inline std::array<std::atomic<Kinship>, kRememberedTypes> kinshipTo{};
}  // namespace detail

/// `component` as a T, or null when it is none (or null): what dynamic_cast answers, but after the first
/// component of each registered type a table read rather than a walk of the class hierarchy.
template <class T>
T* ComponentCast(Component* component) {
  if constexpr (!std::is_base_of_v<Component, T>) {
    return dynamic_cast<T*>(component);
  } else {
    if (!component) return nullptr;
    const size_t type = component->typeIndex_;
    if (type >= detail::kRememberedTypes) return dynamic_cast<T*>(component);
    std::atomic<detail::Kinship>& kinship = detail::kinshipTo<std::remove_cv_t<T>>[type];  // one table for T and const T
    detail::Kinship known = kinship.load(std::memory_order_relaxed);
    if (known == detail::Kinship::Unknown) {
      known = dynamic_cast<T*>(component) ? detail::Kinship::Is : detail::Kinship::IsNot;
      kinship.store(known, std::memory_order_relaxed);
    }
    return known == detail::Kinship::Is ? static_cast<T*>(component) : nullptr;
  }
}

}  // namespace platform
