/*
 * Implements the object's own searches and message delivery, and hands changes that reach beyond
 * the object, such as tag, parent and active state, to the World. Children are held as ids and
 * resolved at each use, whereas the parent is a plain pointer.
 */
#include "engine/core/SceneObject.h"

#include "engine/core/World.h"

namespace platform {

SceneObject::SceneObject(World& world, ObjectId id, std::string name) : world_(world), id_(id), name_(std::move(name)) {}

void SceneObject::SetTag(std::string tag) { world_.SetTag(*this, std::move(tag)); }

void SceneObject::SetLayer(int layer) {
  if (layer < 0 || layer > 31) {
    world_.LogOnce("layer " + std::to_string(layer) + " is outside 0..31 on object " + path());
    return;
  }
  layer_ = layer;
  world_.NoteMoved(*this);  // the physics filter follows the layer
}

void SceneObject::SetActive(bool active) { world_.SetObjectActive(*this, active); }

void SceneObject::SetParent(SceneObject* parent, bool keepWorldPose) { world_.SetParent(*this, parent, keepWorldPose); }

// Follows one name per turn and takes the first child that matches, without trying a later sibling
// of the same name if the rest of the path fails. An empty path gives the object itself.
SceneObject* SceneObject::FindChild(std::string_view path) const {
  const SceneObject* at = this;
  while (!path.empty()) {
    size_t slash = path.find('/');
    std::string_view name = path.substr(0, slash);
    const SceneObject* next = nullptr;
    for (ObjectId child : at->children_) {
      SceneObject* c = world_.Resolve(child);
      if (c && c->name_ == name) {
        next = c;
        break;
      }
    }
    if (!next) return nullptr;
    at = next;
    // For "Base/Stats" the first turn leaves "Stats" and the second leaves nothing, which ends the
    // loop.
    path = slash == std::string_view::npos ? std::string_view{} : path.substr(slash + 1);
  }
  return const_cast<SceneObject*>(at);
}

std::string SceneObject::path() const {
  SceneObject* p = parent();
  return p ? p->path() + "/" + name_ : name_;
}

Component& SceneObject::AddComponent(const TypeInfo& type) { return world_.Attach(*this, type.create(), type); }

bool SceneObject::Message(std::string_view name, const Value& argument) {
  bool any = false;
  bool received = false;
  // Receivers may add components; those added during the message do not receive it.
  size_t count = components_.size();
  for (size_t i = 0; i < count; ++i) {
    // Indexed access, because a receiver that adds components can reallocate the vector.
    Component& c = *components_[i];
    if (!c.type().FindOp(name)) continue;
    any = true;
    // Invoke stands left of `||` so that it runs for every receiver; the other way round, the
    // first success would silence the rest.
    received = world_.Invoke(c, name, argument) || received;
  }
  if (!any) world_.LogOnce("message `" + std::string(name) + "` reaches nothing on object " + path());
  return received;
}

}  // namespace platform
