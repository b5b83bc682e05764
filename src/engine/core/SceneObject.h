#pragma once
// A node of the scene tree: name, tag, layer, active flag, transform, ordered components, children.
// Created and destroyed only through the World.
#include "engine/core/Component.h"
#include "engine/base/ObjectId.h"
#include "engine/core/Transform.h"
#include "engine/base/Value.h"

#include <array>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace platform {

class World;
struct TypeInfo;

class SceneObject {
public:
  SceneObject(World& world, ObjectId id, std::string name);
  SceneObject(const SceneObject&) = delete;
  SceneObject& operator=(const SceneObject&) = delete;

  ObjectId id() const { return id_; }
  World& world() const { return world_; }
  Transform& transform() { return transform_; }
  const Transform& transform() const { return transform_; }

  const std::string& name() const { return name_; }
  void SetName(std::string name) { name_ = std::move(name); }
  const std::string& tag() const { return tag_; }
  void SetTag(std::string tag);
  /// Layer index 0..31.
  int layer() const { return layer_; }
  void SetLayer(int layer);

  /// The object's own active flag.
  bool activeSelf() const { return activeSelf_; }
  /// Active itself and all its parents.
  bool activeInHierarchy() const { return activeInHierarchy_; }
  /// Activating enables the subtree's components; deactivating disables them and ends their routines.
  void SetActive(bool active);
  /// Marked for removal at the end of this frame.
  bool isDestroyed() const { return destroyed_; }

  SceneObject* parent() const { return parent_; }
  const std::vector<ObjectId>& children() const { return children_; }
  /// Moves the object under `parent` (null: a root), keeping its world pose when `keepWorldPose`.
  void SetParent(SceneObject* parent, bool keepWorldPose = true);
  /// Finds a descendant by a child name or a path of names ("Base/Stats/Speed/Full").
  SceneObject* FindChild(std::string_view path) const;
  /// Names from the root down, joined by '/'.
  std::string path() const;

  const std::vector<std::unique_ptr<Component>>& components() const { return components_; }
  /// The first component of type T, or null.
  template <class T>
  T* Get() const {
    for (auto& c : components_) {
      if (auto* typed = ComponentCast<T>(c.get())) return typed;
    }
    return nullptr;
  }
  /// The first component of type T on this object or a descendant (active or not), or null.
  template <class T>
  T* GetInChildren() const;
  /// Adds a component of a registered type T and runs its creation steps when the object is live.
  template <class T>
  T& Add();
  /// Adds a component created from its type information.
  Component& AddComponent(const TypeInfo& type);

  /// Calls the operation `name` on every component that has it; logs once when none has.
  /// Returns whether any component received it.
  bool Message(std::string_view name, const Value& argument = {});

private:
  friend class World;

  // What the search of children by name reads comes first, so that it spans few cache lines.
  World& world_;
  ObjectId id_;
  SceneObject* parent_ = nullptr;  // a child never outlives its parent: removals take whole subtrees
  std::vector<ObjectId> children_;
  std::string name_;
  bool activeSelf_ = true;
  bool activeInHierarchy_ = false;
  bool destroyed_ = false;
  bool live_ = false;       // in a loaded scene: steps run; false for templates and staged loads
  int layer_ = 0;
  int scene_ = 0;
  Transform transform_{*this};
  std::string tag_ = "Untagged";
  uint64_t rootOrder_ = 0;  // as a root: when it joined its scene's roots, which keeps them in order
  std::vector<std::unique_ptr<Component>> components_;  // after what they may read: destroyed first
  // As the root of a copy: what it was copied from, so that it can go back to that source's pool.
  ObjectId copiedFrom_;
  // As an object of a copy: its place in the source's pre-order, which it keeps however the copy's objects are
  // rearranged later; UINT32_MAX for an object that was not copied.
  uint32_t placeInCopy_ = UINT32_MAX;
  // As the source of copies: removed copies kept for reuse, each as `pooledSize_` objects in pre-order.
  std::vector<std::unique_ptr<SceneObject>> pooledCopies_;
  size_t pooledSize_ = 0;
};

}  // namespace platform
