#pragma once
// Owns every scene object and runs the components' steps. Objects live in scenes: the loaded
// scene, the scene of objects kept across loads, and the store of templates (never stepped).
//
// Lifecycle of a component: created (once, when its object is first active in a live scene) →
// enabled → started (before its first physics or frame step) → frame, after-frame and physics
// steps → disabled → destroyed. Destroying marks an object; it leaves at the end of the frame.
#include "engine/core/Component.h"
#include "engine/base/ObjectId.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TransformTable.h"
#include "engine/core/TypeRegistry.h"

#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <span>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace platform {

class Scheduler;
class World;

/// What plays effect templates without scene objects: `takes` tells the templates it plays, `play` plays one.
struct EffectPlayer {
  bool (*takes)(const SceneObject& source) = nullptr;
  void (*play)(World& world, const SceneObject& source, Vec3 position, Quat rotation) = nullptr;
};

class World {
public:
  static constexpr int kStaging = 0;    // objects being built by a load or a copy
  static constexpr int kTemplates = 1;  // templates loaded from files
  static constexpr int kKept = 2;       // objects kept across scene loads

  World();
  ~World();
  World(const World&) = delete;
  World& operator=(const World&) = delete;

  void SetScheduler(Scheduler* scheduler) { scheduler_ = scheduler; }

  // Scenes -----------------------------------------------------------------------------------
  /// A fresh scene id for a load.
  int NewScene() { return nextScene_++; }
  /// The scene new objects go to.
  int activeScene() const { return activeScene_; }
  void SetActiveScene(int scene) { activeScene_ = scene; }
  /// Root objects of a scene, in creation order.
  std::vector<SceneObject*> Roots(int scene) const;
  /// Marks every object of `scene` for removal.
  void DestroyScene(int scene);
  /// Moves a root object and its subtree to the scene kept across loads.
  void KeepAcrossLoads(SceneObject& object);

  // Objects ----------------------------------------------------------------------------------
  /// Creates a live object in the active scene (or under `parent`); it is active at once.
  SceneObject& Create(std::string name, SceneObject* parent = nullptr);
  /// Creates an object that takes no steps until MakeLive (loaders build scenes this way).
  SceneObject& CreateStaged(std::string name, SceneObject* parent, int scene = kStaging);
  /// Puts a staged root and its subtree into `scene` and runs their creation steps.
  void MakeLive(SceneObject& root, int scene);
  /// Frees a staged root and its subtree without any steps (a load that failed).
  void DiscardStaged(SceneObject& root);
  /// Copies a template's hierarchy and registered fields into the active scene (or under `parent`).
  /// The copy's root is named "<template name> copy"; handles into the template point into the copy.
  /// A removed copy whose hierarchy and components are still the template's goes back to a pool of that
  /// template and a later copy reuses its storage, reset exactly as a fresh copy starts (same ids too).
  SceneObject& Copy(const SceneObject& source, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {},
                    SceneObject* parent = nullptr);
  /// Plays an effect template at a place: one that the effect player takes (say, only particles and a timed
  /// removal) plays without a scene object, at the point of the frame where a copy would have started, so it
  /// draws its random numbers in the same order; any other is copied into the active scene as Copy does.
  void PlayEffect(const SceneObject& source, std::optional<Vec3> position = {}, std::optional<Quat> rotation = {});
  /// Plays effect templates for every world.
  static void SetEffectPlayer(EffectPlayer player) { effectPlayer_ = player; }
  /// What the effect player keeps for this world; released with the world.
  std::shared_ptr<void>& effectState() { return effectState_; }
  /// Copies into `scene` without making the copy live (template store, staged loads).
  SceneObject& CopyStaged(const SceneObject& source, int scene);
  /// Marks the object and its subtree for removal at the end of the frame.
  void Destroy(SceneObject& object);

  SceneObject* Resolve(ObjectId id) const;
  Component* ResolveComponent(ObjectId id, uint16_t index) const;
  /// The first active object with `tag` in the loaded scenes, or null.
  SceneObject* FindByTag(std::string_view tag) const;
  std::vector<SceneObject*> FindAllByTag(std::string_view tag) const;
  /// The first active object with `tag` in the loaded scenes for which `accept(object)` holds, or null; makes
  /// no list, for lookups that run every frame.
  template <class Accept>
  SceneObject* FindTagged(std::string_view tag, Accept&& accept) const;
  /// An object by path from a root of the loaded scenes ("CanvasGame/HealthBar"), active or not.
  SceneObject* FindPath(std::string_view path) const;
  /// The first component of type T on an active object of the loaded scenes, or null.
  template <class T>
  T* FindFirst() const;
  template <class T>
  std::vector<T*> FindAll() const;
  /// The first component of type T on an active object for which `accept(component)` holds, in FindAll's
  /// order, or null; makes no list.
  template <class T, class Accept>
  T* FindFirstWhere(Accept&& accept) const;
  /// Calls `visit(component)` for every component of type T on an active object, in FindAll's order, until it
  /// returns false; makes no list.
  template <class T, class Visit>
  void VisitActive(Visit&& visit) const;
  /// The live components of one registered type (active or not), in the order FindAll meets them; valid
  /// until the next object or component is created or removed.
  std::span<Component* const> ComponentsOf(const TypeInfo& type) const;
  size_t liveObjects() const { return liveObjects_; }
  /// A key that orders objects as a walk of the scenes meets them: keys compare lexicographically. It starts
  /// with the scene (0 the loaded one, 1 the kept one, 2 any other), then the root's place among the roots
  /// (in the order they joined), then the place among its siblings of each object down to this one. Costs
  /// the object's depth times its siblings, not the scene's size.
  std::vector<uint64_t> TreeOrderKey(const SceneObject& object) const;
  /// Appends the object's TreeOrderKey to `into`, for callers that keep one buffer for many keys.
  void AppendTreeOrderKey(const SceneObject& object, std::vector<uint64_t>& into) const;

  // Steps (the engine calls these in frame order) ---------------------------------------------
  void RunPendingStarts();
  void RunPhysicsSteps();
  void RunFrameSteps();
  void RunAfterFrameSteps();
  /// Removes the objects destroyed during the frame and compacts the step lists.
  void EndFrame();
  size_t componentsStepped() const { return stepped_; }

  /// Calls `op` on `component`; logs once and returns false when it has no such operation.
  bool Invoke(Component& component, std::string_view op, const Value& argument);
  /// Logs `line` the first time it is seen (configuration errors that would repeat every frame).
  void LogOnce(const std::string& line);

  // Moved objects ---------------------------------------------------------------------------
  /// Every object's transform by slot (object id index); systems read moved poses here.
  TransformTable& transforms() { return transforms_; }
  /// A channel collects the live objects whose transform changed; up to kMovedChannels open at once
  /// (std::length_error beyond).
  int OpenMovedChannel() { return transforms_.OpenChannel(); }
  /// Gives the channel back: it collects nothing more, and a later OpenMovedChannel may hand it out again.
  void CloseMovedChannel(int channel) { transforms_.CloseChannel(channel); }
  /// Hands over in `moved` (emptied first) the objects moved since the last take, their world matrices
  /// refreshed in the table; some may be gone by now. The channel keeps the buffer `moved` brought, so a caller
  /// that keeps its vector makes no allocations once both have grown.
  void TakeMoved(int channel, std::vector<ObjectId>& moved) { transforms_.Take(channel, moved); }
  /// The object and its subtree moved: their world matrices are stale and, when live, they join every channel.
  void NoteMoved(SceneObject& object) { transforms_.Changed(object.id().index); }

  // Used by SceneObject and Component --------------------------------------------------------
  Component& Attach(SceneObject& object, std::unique_ptr<Component> component, const TypeInfo& type);
  void SetObjectActive(SceneObject& object, bool active);
  void SetComponentEnabled(Component& component, bool enabled);
  void SetParent(SceneObject& object, SceneObject* parent, bool keepWorldPose);
  void SetTag(SceneObject& object, std::string tag);
  Scheduler& scheduler() const { return *scheduler_; }

private:
  struct Slot {
    std::unique_ptr<SceneObject> object;
    uint32_t generation = 1;
  };
  // Roots of one scene by the order they joined (unique across scenes). An entry whose object left, or
  // joined again under a new order, stays until half the list is such, so a removal does not scan the list.
  struct RootList {
    std::vector<std::pair<uint64_t, ObjectId>> entries;
    size_t gone = 0;
  };
  // Lists lent to walks of a subtree, which may nest (a creation step that copies a template), kept for
  // their capacity.
  class LentObjects {
  public:
    explicit LentObjects(World& world);
    ~LentObjects();
    LentObjects(const LentObjects&) = delete;
    LentObjects& operator=(const LentObjects&) = delete;
    std::vector<SceneObject*> list;

  private:
    World& world_;
  };
  using CopyPairs = std::vector<std::pair<ObjectId, ObjectId>>;
  using StepList = std::vector<Component*>;
  // Objects with one tag, in the order they took it. Removed objects stay in the list until half of it is
  // gone (their ids no longer resolve), so a removal does not scan the list.
  struct TagList {
    std::vector<ObjectId> ids;
    size_t gone = 0;
  };

  uint32_t TakeSlot();
  SceneObject& Allocate(std::string name);
  SceneObject& Place(std::unique_ptr<SceneObject> object);
  void Free(SceneObject& object);
  std::unique_ptr<SceneObject> Release(SceneObject& object);
  /// Pre-order list of the subtree; the walk calls nothing, so the tree cannot change under it.
  void CollectSubtree(SceneObject& root, std::vector<SceneObject*>& into) const;
  template <class Visit>
  void ForSubtree(SceneObject& root, Visit&& visit);
  void UpdateActive(SceneObject& object);
  void Activate(Component& c);
  void Deactivate(Component& c, bool endRoutines);
  void JoinSteps(Component& c);
  void LeaveSteps(Component& c);
  std::vector<Component*>& ListOf(const TypeInfo& type);
  void Index(SceneObject& object);
  void SetTypeSlot(Component& c, int32_t slot);
  void Unindex(SceneObject& object);
  void RemoveNow(SceneObject& root);
  void AddRoot(SceneObject& object, int scene);
  void RemoveRoot(SceneObject& object);
  void RunSteps(StepList& list, void (Component::*step)());
  void CopyInto(const SceneObject& source, SceneObject* parent, int scene);
  void LinkStaged(SceneObject& object, SceneObject* parent, int scene);
  void TakeValues(SceneObject& copy, const SceneObject& source);
  bool ReusePooled(const SceneObject& source, int scene);
  void ReuseInto(const SceneObject& source, SceneObject* parent, int scene, std::unique_ptr<SceneObject>* nodes,
                 size_t& at);
  void ResetForReuse(SceneObject& node, const SceneObject& source);
  static bool SameComponents(const SceneObject& node, const SceneObject& source);
  bool MatchesSource(const SceneObject& source, const std::vector<SceneObject*>& order);
  void PoolOrFree(SceneObject& root, const std::vector<SceneObject*>& order);
  bool IsLoaded(int scene) const { return scene == activeScene_ || scene == kKept; }
  static void Compact(StepList& list, int32_t Component::*slot);

  inline static EffectPlayer effectPlayer_;
  // An effect waiting to play before the start at `beforeStart` in the pending starts.
  struct PendingEffect {
    size_t beforeStart = 0;
    ObjectId source;
    Vec3 position;
    Quat rotation;
  };
  void PlayPendingEffect(const PendingEffect& effect);
  std::shared_ptr<void> effectState_;  // outlives every object, whose components may still use it
  Scheduler* scheduler_ = nullptr;
  uint32_t firstGeneration_;
  TransformTable transforms_;  // before the objects, whose transforms refer to it
  std::vector<Slot> slots_;
  std::vector<uint32_t> freeSlots_;
  int nextScene_ = 4;
  int activeScene_ = 3;
  std::map<int, RootList> roots_;
  uint64_t nextRootOrder_ = 1;
  std::unordered_map<std::string, TagList> tags_;
  std::vector<std::vector<Component*>> byType_;  // live components by type, in registration order
  StepList frameSteps_, afterFrameSteps_, physicsSteps_;
  std::vector<Component*> pendingStarts_;
  std::vector<PendingEffect> pendingEffects_;
  std::vector<ObjectId> pendingRemoval_;
  std::vector<std::vector<SceneObject*>> lentLists_;
  CopyPairs copyPairs_;  // the copy being made: template id to copy id, in the template's pre-order
  std::vector<bool> placesTaken_;  // MatchesSource's marks, kept for their capacity
  std::vector<std::pair<const Component*, Component*>> copyComponents_;
  std::set<std::string> loggedOnce_;
  size_t liveObjects_ = 0;
  size_t stepped_ = 0;
};

// Template members of SceneObject and World -------------------------------------------------

template <class T>
T* SceneObject::GetInChildren() const {
  if (T* own = Get<T>()) return own;
  for (ObjectId child : children_) {
    if (SceneObject* c = world_.Resolve(child)) {
      if (T* found = c->GetInChildren<T>()) return found;
    }
  }
  return nullptr;
}

template <class T>
T& SceneObject::Add() {
  return static_cast<T&>(AddComponent(types().Ensure<T>()));
}

template <class T>
T* World::FindFirst() const {
  return FindFirstWhere<T>([](const T&) { return true; });
}

template <class T, class Accept>
T* World::FindFirstWhere(Accept&& accept) const {
  T* found = nullptr;
  VisitActive<T>([&](T& component) {
    if (accept(component)) found = &component;
    return !found;
  });
  return found;
}

template <class T, class Visit>
void World::VisitActive(Visit&& visit) const {
  // Every component of one registered type has the same C++ type, so one cast per type tells
  // whether its whole list belongs: the cost follows the number of types, not of components. The cast
  // remembers its answer per type, so lookups that run every frame do not walk class hierarchies.
  for (const auto& list : byType_) {
    if (list.empty() || !ComponentCast<T>(list.front())) continue;
    for (Component* c : list) {
      if (c->object().activeInHierarchy() && !visit(*static_cast<T*>(c))) return;
    }
  }
}

template <class Accept>
SceneObject* World::FindTagged(std::string_view tag, Accept&& accept) const {
  auto found = tags_.find(std::string(tag));
  if (found == tags_.end()) return nullptr;
  for (ObjectId id : found->second.ids) {
    SceneObject* o = Resolve(id);
    if (o && o->activeInHierarchy_ && IsLoaded(o->scene_) && accept(*o)) return o;
  }
  return nullptr;
}

template <class T>
std::vector<T*> World::FindAll() const {
  std::vector<T*> found;
  VisitActive<T>([&](T& component) {
    found.push_back(&component);
    return true;
  });
  return found;
}

}  // namespace platform
