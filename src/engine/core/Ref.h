#pragma once
// Non-owning handle to a scene object, its transform or one of its components. It reads as empty
// once the object has been destroyed (at the end of the frame of its destruction).
#include "engine/base/ObjectId.h"

#include <cstddef>
#include <cstdint>
#include <type_traits>

namespace platform {

class SceneObject;
class Transform;
class Component;
template <class T>
T* ComponentCast(Component* component);

namespace detail {
SceneObject* ResolveObject(ObjectId id);
Component* ResolveComponentAt(ObjectId id, uint16_t index);
Transform* TransformOf(SceneObject* object);
ObjectId IdOf(const SceneObject* object);
ObjectId IdOf(const Transform* transform);
ObjectId IdOf(const Component* component);
uint16_t IndexOf(const Component* component);
}  // namespace detail

template <class T>
class Ref {
public:
  Ref() = default;
  Ref(std::nullptr_t) {}
  Ref(T* target) { Assign(target); }
  Ref(T& target) { Assign(&target); }
  /// Builds a handle from its parts (loaders and copies).
  static Ref FromParts(ObjectId id, uint16_t component = 0) {
    Ref r;
    r.id_ = id;
    r.component_ = component;
    return r;
  }

  /// The target, or null once it is gone.
  T* get() const {
    if (id_.empty()) return nullptr;
    if constexpr (std::is_same_v<T, SceneObject>) {
      return detail::ResolveObject(id_);
    } else if constexpr (std::is_same_v<T, Transform>) {
      SceneObject* object = detail::ResolveObject(id_);
      return object ? detail::TransformOf(object) : nullptr;
    } else {
      return ComponentCast<T>(detail::ResolveComponentAt(id_, component_));
    }
  }
  T* operator->() const { return get(); }
  T& operator*() const { return *get(); }
  explicit operator bool() const { return get() != nullptr; }

  /// The object the handle points into, or null.
  SceneObject* object() const { return detail::ResolveObject(id_); }
  ObjectId id() const { return id_; }
  uint16_t componentIndex() const { return component_; }
  void reset() { *this = Ref(); }
  /// Points the handle at the same component of another object (template copies).
  void Retarget(ObjectId id) { id_ = id; }

  friend bool operator==(const Ref& a, const Ref& b) { return a.id_ == b.id_ && a.component_ == b.component_; }

private:
  void Assign(T* target) {
    if (!target) return;
    id_ = detail::IdOf(target);
    if constexpr (!std::is_same_v<T, SceneObject> && !std::is_same_v<T, Transform>) {
      component_ = detail::IndexOf(target);
    }
  }

  ObjectId id_;
  uint16_t component_ = 0;
};

using ObjectRef = Ref<SceneObject>;
using TransformRef = Ref<Transform>;

}  // namespace platform
