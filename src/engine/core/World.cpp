/*
 * Keeps scene objects in a table of slots addressed by index and generation, and drives their
 * components from creation to removal. New objects and copies are first built staged, linked into
 * a tree but running no steps; MakeLive then indexes them and activates their components, which
 * wait in pendingStarts_ until RunPendingStarts lets them join the step lists. Destroy only marks
 * a subtree and queues its root, so pointers to its objects hold for the rest of the frame.
 * EndFrame then runs the disable and destroy steps, gives the slots back, and compacts the step
 * lists that the passes walk by index.
 */
#include "engine/core/World.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Scheduler.h"

#include <algorithm>
#include <stdexcept>

namespace platform {

namespace {
// Each world hands out generations from its own range, so a class-wide handle left over from an
// earlier world (tests run many engines in one process) never resolves into a later one.
uint32_t nextGenerationBase = 1;
constexpr uint32_t kGenerationsPerWorld = 1u << 20;
// Objects a template's pool holds at most, so a burst of removals does not pin its memory for good.
constexpr size_t kPooledObjectsPerSource = 4096;
}  // namespace

// The base is taken before the shared counter moves on: the first world starts at generation 1,
// the second at 1 + 1048576 = 1048577.
World::World() : firstGeneration_(nextGenerationBase) {
  nextGenerationBase += kGenerationsPerWorld;
  if (nextGenerationBase == 0) nextGenerationBase = 1;
  slots_.emplace_back();  // slot 0 is never used, so no live id has index 0
}

// Only the owners are emptied, not the slots, so Resolve returns null for an object already gone
// while later ones are being destroyed.
World::~World() {
  // Objects leave without steps: the world is going away with everything in it.
  for (Slot& slot : slots_) slot.object.reset();
}

// Objects -------------------------------------------------------------------------------------

uint32_t World::TakeSlot() {
  // The most recently freed slot goes out first. Removal frees a subtree in reverse pre-order, so
  // slots 5, 6, 7 are given back as 7, 6, 5 and the next three objects get 5, 6, 7 again.
  if (!freeSlots_.empty()) {
    uint32_t index = freeSlots_.back();
    freeSlots_.pop_back();
    return index;
  }
  slots_.push_back({nullptr, firstGeneration_});
  return uint32_t(slots_.size() - 1);
}

// The slot reference is taken after TakeSlot, which may grow slots_ and move its elements. The
// objects are held by pointer, so a SceneObject& stays valid when the table grows later.
SceneObject& World::Allocate(std::string name) {
  uint32_t index = TakeSlot();
  Slot& slot = slots_[index];
  transforms_.Reset({index, slot.generation});
  slot.object = std::make_unique<SceneObject>(*this, ObjectId{index, slot.generation}, std::move(name));
  return *slot.object;
}

// Gives a pooled object a new identity: its id and its transform's slot must both name the new
// slot, since its old ones may belong to another object by now. The other fields still hold old
// values until ResetForReuse.
SceneObject& World::Place(std::unique_ptr<SceneObject> object) {
  uint32_t index = TakeSlot();
  Slot& slot = slots_[index];
  object->id_ = {index, slot.generation};
  object->transform_.slot_ = index;
  transforms_.Reset(object->id_);
  slot.object = std::move(object);
  return *slot.object;
}

// Raising the generation makes every id held for this object stale at once, before the slot can be
// used again. Generation 0 is skipped on wraparound. The object keeps its old id and lives as long
// as the returned pointer.
std::unique_ptr<SceneObject> World::Release(SceneObject& object) {
  Slot& slot = slots_[object.id().index];
  if (++slot.generation == 0) slot.generation = 1;
  transforms_.Clear(object.id().index);
  freeSlots_.push_back(object.id().index);
  return std::move(slot.object);
}

void World::Free(SceneObject& object) { Release(object).reset(); }

// Takes a spare buffer if there is one, else starts with an empty vector. A walk nested in another
// finds the outer one's buffer already taken out, so the two never share a list.
World::LentObjects::LentObjects(World& world) : world_(world) {
  if (!world_.lentLists_.empty()) {
    list = std::move(world_.lentLists_.back());
    world_.lentLists_.pop_back();
  }
}

World::LentObjects::~LentObjects() {
  // Clearing keeps the capacity, so the next walk that borrows this buffer can fill it without
  // allocating.
  list.clear();
  world_.lentLists_.push_back(std::move(list));
}

// A parent comes before its children, and each child's whole subtree before the next child.
// Callers rely on this: walked forward, a parent's state is settled first; walked backward,
// children are freed before their parent.
void World::CollectSubtree(SceneObject& root, std::vector<SceneObject*>& into) const {
  into.push_back(&root);
  for (ObjectId child : root.children_) {
    if (SceneObject* c = Resolve(child)) CollectSubtree(*c, into);
  }
}

// The list is complete before the first visit, so a visitor cannot disturb the walk by changing
// the tree.
template <class Visit>
void World::ForSubtree(SceneObject& root, Visit&& visit) {
  LentObjects subtree(*this);
  CollectSubtree(root, subtree.list);
  for (SceneObject* o : subtree.list) visit(*o);
}

// An id resolves only while its slot still has the generation it was issued with. Slots are
// reused, so without this check an old id would find whichever object came later.
SceneObject* World::Resolve(ObjectId id) const {
  if (id.empty() || id.index >= slots_.size()) return nullptr;
  const Slot& slot = slots_[id.index];
  return slot.generation == id.generation ? slot.object.get() : nullptr;
}

Component* World::ResolveComponent(ObjectId id, uint16_t index) const {
  SceneObject* object = Resolve(id);
  if (!object || index >= object->components_.size()) return nullptr;
  return object->components_[index].get();
}

// Under a parent that is not live, the object stays staged and goes live together with that
// parent; otherwise its components' creation steps have run by the time this returns.
SceneObject& World::Create(std::string name, SceneObject* parent) {
  SceneObject& object = CreateStaged(std::move(name), parent, parent ? parent->scene_ : activeScene_);
  if (!parent || parent->live_) MakeLive(object, object.scene_);
  return object;
}

SceneObject& World::CreateStaged(std::string name, SceneObject* parent, int scene) {
  SceneObject& object = Allocate(std::move(name));
  LinkStaged(object, parent, scene);
  return object;
}

// Links the object into the child or root list and, under a parent, into the transform table.
// Nothing is indexed and no step runs, so lookups by tag or type do not find it yet.
void World::LinkStaged(SceneObject& object, SceneObject* parent, int scene) {
  object.scene_ = scene;
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(object.id());
    transforms_.Link(object.id().index, parent->id().index);
  } else {
    AddRoot(object, scene);
  }
}

// Works in three passes over the subtree: index everything, settle the active flags, then
// activate. A creation step in the last pass can therefore look up any object of the subtree and
// read its final active state.
void World::MakeLive(SceneObject& root, int scene) {
  if (root.parent_) {
    root.scene_ = scene;
  } else if (root.scene_ != scene) {
    // RemoveRoot finds the list through the object's current scene_, so it must run before AddRoot
    // overwrites that field.
    RemoveRoot(root);
    AddRoot(root, scene);
  }
  LentObjects subtree(*this);
  std::vector<SceneObject*>& order = subtree.list;
  CollectSubtree(root, order);
  for (SceneObject* o : order) {
    o->scene_ = scene;
    // Objects that are already live are not indexed or counted a second time.
    if (!o->live_) {
      o->live_ = true;
      transforms_.SetLive(o->id().index);
      ++liveObjects_;
      Index(*o);
    }
  }
  SceneObject* parent = root.parent();
  bool parentActive = !parent || parent->activeInHierarchy_;
  // Pre-order means a parent's flag is set before its children read it; only the root looks to a
  // parent outside the list.
  for (SceneObject* o : order) {
    SceneObject* p = o->parent();
    bool above = o == &root ? parentActive : (p && p->activeInHierarchy_);
    o->activeInHierarchy_ = above && o->activeSelf_;
  }
  for (SceneObject* o : order) {
    // Steps run earlier in this pass may have deactivated or destroyed later objects. The
    // components are walked by index because a creation step may add more to the same object.
    if (!o->activeInHierarchy_ || o->destroyed_) continue;
    for (size_t i = 0; i < o->components_.size(); ++i) Activate(*o->components_[i]);
  }
}

// Objects are freed from the deepest up, without enable, disable or destroy steps. Nothing is
// taken out of the tag and type lists, so this is only for objects that never went live.
void World::DiscardStaged(SceneObject& root) {
  std::vector<SceneObject*> order;
  CollectSubtree(root, order);
  RemoveRoot(root);
  if (SceneObject* parent = root.parent()) std::erase(parent->children_, root.id());
  transforms_.Unlink(root.id().index);
  for (auto it = order.rbegin(); it != order.rend(); ++it) Free(**it);
}

void World::TakeValues(SceneObject& copy, const SceneObject& source) {
  copy.tag_ = source.tag_;
  copy.layer_ = source.layer_;
  copy.activeSelf_ = source.activeSelf_;
  transforms_.SetLocalQuietly(copy.id().index, transforms_.local(source.id().index));
}

// Builds the copy in pre-order, noting each object and component pair on the way. Fields are left
// for CopyStaged, because a handle may point to an object that has not been copied yet. The copy
// is not live, so Attach runs no creation step.
void World::CopyInto(const SceneObject& source, SceneObject* parent, int scene) {
  SceneObject& copy = CreateStaged(source.name_, parent, scene);
  TakeValues(copy, source);
  // The place is the number of pairs made before this one: 0 for the root, 1 for its first child.
  // PoolOrFree uses it later to put the object back in the source's order.
  copy.placeInCopy_ = uint32_t(copyPairs_.size());
  copyPairs_.emplace_back(source.id(), copy.id());
  for (const auto& component : source.components_) {
    Component& made = Attach(copy, component->type().create(), component->type());
    made.enabled_ = component->enabled_;
    copyComponents_.emplace_back(component.get(), &made);
  }
  for (ObjectId child : source.children_) {
    if (SceneObject* c = Resolve(child)) CopyInto(*c, &copy, scene);
  }
}

// The types must match in order as well as in kind, because a reuse pairs the components by
// position.
bool World::SameComponents(const SceneObject& node, const SceneObject& source) {
  if (node.components_.size() != source.components_.size()) return false;
  for (size_t i = 0; i < node.components_.size(); ++i) {
    if (node.components_[i]->type_ != source.components_[i]->type_) return false;
  }
  return true;
}

// Takes the last copy in the pool, if it still fits the source. With 9 pooled objects and a
// pooledSize_ of 3, it uses entries 6 to 8 and then cuts the pool to 6. False means nothing was
// placed and the caller must build a new copy.
bool World::ReusePooled(const SceneObject& source, int scene) {
  SceneObject& pool = *slots_[source.id().index].object;
  if (pool.pooledCopies_.empty()) return false;
  std::unique_ptr<SceneObject>* nodes = pool.pooledCopies_.data() + pool.pooledCopies_.size() - pool.pooledSize_;
  // The reuse links the nodes as the source is now, so only their number and components must still fit.
  LentObjects sourceOrder(*this);
  CollectSubtree(pool, sourceOrder.list);
  bool fits = sourceOrder.list.size() == pool.pooledSize_;
  for (size_t i = 0; fits && i < pool.pooledSize_; ++i) fits = SameComponents(*nodes[i], *sourceOrder.list[i]);
  if (!fits) {
    pool.pooledCopies_.clear();  // the source changed since its copies were pooled
    return false;
  }
  size_t at = 0;
  ReuseInto(source, nullptr, scene, nodes, at);
  pool.pooledCopies_.resize(pool.pooledCopies_.size() - pool.pooledSize_);
  return true;
}

void World::ReuseInto(const SceneObject& source, SceneObject* parent, int scene, std::unique_ptr<SceneObject>* nodes,
                      size_t& at) {
  // The counter is shared by the whole recursion, so nodes are used up in the source's pre-order.
  // ReusePooled has checked that this walk needs exactly as many nodes as one pooled copy holds.
  SceneObject& copy = Place(std::move(nodes[at++]));
  ResetForReuse(copy, source);
  LinkStaged(copy, parent, scene);
  copy.placeInCopy_ = uint32_t(copyPairs_.size());
  copyPairs_.emplace_back(source.id(), copy.id());
  // Component i of the copy stands for component i of the source, which holds because
  // SameComponents accepted the pair.
  for (size_t i = 0; i < copy.components_.size(); ++i) {
    copyComponents_.emplace_back(source.components_[i].get(), copy.components_[i].get());
  }
  for (ObjectId child : source.children_) {
    if (SceneObject* c = Resolve(child)) ReuseInto(*c, &copy, scene, nodes, at);
  }
}

// Everything a fresh copy starts with, keeping the storage of names, lists and component buffers.
void World::ResetForReuse(SceneObject& node, const SceneObject& source) {
  node.name_ = source.name_;
  node.activeInHierarchy_ = node.destroyed_ = node.live_ = false;
  node.scene_ = 0;
  node.rootOrder_ = 0;
  node.parent_ = nullptr;
  node.children_.clear();
  node.copiedFrom_ = {};
  TakeValues(node, source);
  for (size_t i = 0; i < node.components_.size(); ++i) {
    std::unique_ptr<Component>& held = node.components_[i];
    const Component& from = *source.components_[i];
    // The old pointer is released before the new one is stored: held.reset(fresh) deletes what
    // held still owns, which would destroy the component if the type rebuilt it in place.
    Component* fresh = from.type_->reset(*held);
    (void)held.release();
    held.reset(fresh);
    fresh->object_ = &node;
    fresh->type_ = from.type_;
    fresh->typeIndex_ = from.typeIndex_;
    fresh->indexInObject_ = uint16_t(i);
    fresh->enabled_ = from.enabled_;
    fresh->created_ = fresh->started_ = fresh->running_ = fresh->startQueued_ = false;
    // -1 means the component is in no such list; a leftover slot would make LeaveSteps or Unindex
    // touch another component's entry.
    fresh->frameSlot_ = fresh->afterFrameSlot_ = fresh->physicsSlot_ = fresh->typeSlot_ = -1;
    fresh->routines_.clear();
  }
}

// copyPairs_ and copyComponents_ are shared buffers, so a second copy must not begin before this
// one is done. None can, from creation steps at least, because the copy is not live yet.
SceneObject& World::CopyStaged(const SceneObject& source, int scene) {
  copyPairs_.clear();
  copyComponents_.clear();
  if (!ReusePooled(source, scene)) CopyInto(source, nullptr, scene);
  // The root is read before the sort: pairs are added in pre-order, so the root is first now, but
  // afterwards the lowest source id is.
  SceneObject& root = *Resolve(copyPairs_.front().second);
  std::sort(copyPairs_.begin(), copyPairs_.end());
  Remap remap{copyPairs_};
  // All objects of the copy exist by now, so a handle in the root to a deep child can be
  // redirected as easily as one to its parent.
  for (auto& [from, to] : copyComponents_) {
    for (const auto& field : from->type().fields) {
      field.copy(*from, *to);
      field.remap(*to, remap);
    }
  }
  root.name_.assign(source.name_).append(" copy");
  root.copiedFrom_ = source.id();
  return root;
}

SceneObject& World::Copy(const SceneObject& source, std::optional<Vec3> position, std::optional<Quat> rotation,
                         SceneObject* parent) {
  // Without a given pose the copy takes the source's world pose, not its local one.
  Vec3 worldPosition = position.value_or(source.transform().position());
  Quat worldRotation = rotation.value_or(source.transform().rotation());
  SceneObject& root = CopyStaged(source, kStaging);
  // The copy was staged as a root, so it leaves the root list before it hangs under the parent.
  // The pose is set after the link, since it is a world pose and the local one depends on the
  // parent.
  if (parent) {
    RemoveRoot(root);
    root.parent_ = parent;
    parent->children_.push_back(root.id());
    transforms_.Link(root.id().index, parent->id().index);
  }
  root.transform_.SetPosition(worldPosition);
  root.transform_.SetRotation(worldRotation);
  // Position, rotation and fields are all in place before any creation step can read them.
  if (!parent || parent->live_) MakeLive(root, parent ? parent->scene_ : activeScene_);
  return root;
}

void World::PlayEffect(const SceneObject& source, std::optional<Vec3> position, std::optional<Quat> rotation) {
  Vec3 worldPosition = position.value_or(source.transform().position());
  Quat worldRotation = rotation.value_or(source.transform().rotation());
  if (effectPlayer_.takes && effectPlayer_.takes(source)) {
    // The current queue length marks the effect's turn: with 3 starts waiting it plays after those
    // three and before any start queued later.
    pendingEffects_.push_back({pendingStarts_.size(), source.id(), worldPosition, worldRotation});
    return;
  }
  Copy(source, worldPosition, worldRotation);
}

// An effect whose source was removed while it waited is dropped.
void World::PlayPendingEffect(const PendingEffect& effect) {
  if (const SceneObject* source = Resolve(effect.source)) effectPlayer_.play(*this, *source, effect.position, effect.rotation);
}

// The whole subtree is marked, but only its root is queued. A descendant destroyed afterwards
// returns at the first test, so it is not queued again.
void World::Destroy(SceneObject& object) {
  if (object.destroyed_) return;
  ForSubtree(object, [](SceneObject& o) { o.destroyed_ = true; });
  pendingRemoval_.push_back(object.id());
}

void World::AddRoot(SceneObject& object, int scene) {
  object.scene_ = scene;
  object.rootOrder_ = nextRootOrder_++;
  roots_[scene].entries.emplace_back(object.rootOrder_, object.id());  // orders only grow, so the list stays sorted
}

void World::RemoveRoot(SceneObject& object) {
  auto found = roots_.find(object.scene_);
  // Order 0 matches no entry, since orders are handed out from 1, so the old entry counts as gone
  // at once while staying in the list.
  object.rootOrder_ = 0;
  if (found == roots_.end()) return;
  RootList& list = found->second;
  // With 10 entries the first five removals only count; the sixth makes gone 6, more than 5, and
  // sweeps the list.
  if (++list.gone <= list.entries.size() / 2) return;
  std::erase_if(list.entries, [&](const std::pair<uint64_t, ObjectId>& entry) {
    const SceneObject* o = Resolve(entry.second);
    return !o || o->rootOrder_ != entry.first;
  });
  list.gone = 0;
}

// Every component of the subtree is disabled before any is told of its destruction, so a destroy
// step does not find others still running. Needs the scheduler to be set.
void World::RemoveNow(SceneObject& root) {
  LentObjects subtree(*this);
  std::vector<SceneObject*>& order = subtree.list;
  CollectSubtree(root, order);
  for (SceneObject* o : order) {
    for (auto& c : o->components_) {
      Deactivate(*c, true);
      // The queue holds plain pointers, so a component still waiting for its start must leave it
      // before its object is freed.
      if (c->startQueued_) std::erase(pendingStarts_, c.get());
    }
  }
  for (SceneObject* o : order) {
    for (auto& c : o->components_) {
      // A component whose object was never active was never created, so it gets no destroy step.
      if (c->created_) c->OnDestroyed();
      scheduler_->Cancel(*c, {});
    }
  }
  if (SceneObject* parent = root.parent()) {
    std::erase(parent->children_, root.id());
  } else {
    RemoveRoot(root);
  }
  transforms_.Unlink(root.id().index);
  for (auto it = order.rbegin(); it != order.rend(); ++it) {
    if ((*it)->live_) {
      Unindex(**it);
      --liveObjects_;
    }
  }
  PoolOrFree(root, order);
}

// Frees the removed subtree `order` (pre-order); a copy still made of its source's objects, each with the
// components of the one it was copied from, goes to the source's pool, in the source's order (its own
// children may have been rearranged: a reuse links them as the source is). Slots are given back in the same
// order either way, so later ids do not depend on pooling.
void World::PoolOrFree(SceneObject& root, const std::vector<SceneObject*>& order) {
  SceneObject* source = Resolve(root.copiedFrom_);
  // The limit counts objects, not copies: a source of three objects keeps up to 1365 copies, 4095
  // objects, and the next copy is freed.
  bool pool = source && !source->destroyed_ && source != &root &&
              source->pooledCopies_.size() + order.size() <= kPooledObjectsPerSource && MatchesSource(*source, order);
  if (!pool) {
    for (auto it = order.rbegin(); it != order.rend(); ++it) Free(**it);
    return;
  }
  // The pool is read in blocks of one size, so copies of another size cannot stay beside the new
  // one.
  if (source->pooledSize_ != order.size()) {
    source->pooledCopies_.clear();
    source->pooledSize_ = order.size();
  }
  size_t base = source->pooledCopies_.size();
  source->pooledCopies_.resize(base + order.size());
  // Slots are released in reverse, but each node is stored by its place: with 6 objects pooled
  // already, the node of place 1 goes to entry 7 wherever it stood in the removed tree.
  for (size_t i = order.size(); i-- > 0;) {
    const uint32_t place = order[i]->placeInCopy_;
    std::unique_ptr<SceneObject> node = Release(*order[i]);
    node->pooledCopies_.clear();  // a copy's own pool goes as it would with the copy
    node->pooledSize_ = 0;
    source->pooledCopies_[base + place] = std::move(node);
  }
}

// Whether the removed subtree `order` holds one object for each place of the source's pre-order, each with
// the components of the source's object at that place.
bool World::MatchesSource(const SceneObject& source, const std::vector<SceneObject*>& order) {
  LentObjects sourceOrder(*this);
  CollectSubtree(const_cast<SceneObject&>(source), sourceOrder.list);
  const std::vector<SceneObject*>& places = sourceOrder.list;
  // Equal counts and no place taken twice together mean each place is filled once. For three
  // places, nodes marked 0, 2, 1 pass, while 0, 1, 1 fail at the second 1.
  if (places.size() != order.size()) return false;
  placesTaken_.assign(places.size(), false);
  for (const SceneObject* node : order) {
    const uint32_t place = node->placeInCopy_;
    if (place >= places.size() || placesTaken_[place] || !SameComponents(*node, *places[place])) return false;
    placesTaken_[place] = true;
  }
  return true;
}

void World::DestroyScene(int scene) {
  for (SceneObject* root : Roots(scene)) Destroy(*root);
}

void World::KeepAcrossLoads(SceneObject& object) {
  if (object.parent_) {
    log::Warn("only a root object can be kept across scene loads: " + object.path());
    return;
  }
  if (object.scene_ == kKept) return;
  // The root changes lists while scene_ still names the old one; the walk below then brings the
  // descendants along.
  RemoveRoot(object);
  AddRoot(object, kKept);
  ForSubtree(object, [](SceneObject& o) { o.scene_ = kKept; });
}

std::vector<SceneObject*> World::Roots(int scene) const {
  std::vector<SceneObject*> result;
  auto found = roots_.find(scene);
  if (found == roots_.end()) return result;
  for (const auto& [order, id] : found->second.entries) {
    SceneObject* o = Resolve(id);
    // An object that left and joined again has an older entry too; comparing the orders keeps it
    // from being listed twice.
    if (o && o->rootOrder_ == order) result.push_back(o);
  }
  return result;
}

std::vector<uint64_t> World::TreeOrderKey(const SceneObject& object) const {
  std::vector<uint64_t> key;
  AppendTreeOrderKey(object, key);
  return key;
}

// Climbs from the object to its root, then reverses only the part it appended. The second child of
// the first child of root 7 in the active scene adds 1, 0, 7, 0, which becomes 0, 7, 0, 1.
void World::AppendTreeOrderKey(const SceneObject& object, std::vector<uint64_t>& into) const {
  const size_t start = into.size();
  const SceneObject* at = &object;
  for (const SceneObject* parent = at->parent(); parent; at = parent, parent = at->parent()) {
    const std::vector<ObjectId>& siblings = parent->children_;
    into.push_back(uint64_t(std::find(siblings.begin(), siblings.end(), at->id()) - siblings.begin()));
  }
  into.push_back(at->rootOrder_);
  into.push_back(at->scene_ == activeScene_ ? 0 : at->scene_ == kKept ? 1 : 2);
  std::reverse(into.begin() + ptrdiff_t(start), into.end());
}

// Lookups ------------------------------------------------------------------------------------

std::span<Component* const> World::ComponentsOf(const TypeInfo& type) const {
  if (type.index >= byType_.size()) return {};
  return byType_[type.index];
}

// Growing byType_ moves the inner lists, so the reference holds only until a call that meets a
// higher type index.
std::vector<Component*>& World::ListOf(const TypeInfo& type) {
  if (byType_.size() <= type.index) byType_.resize(type.index + 1);
  return byType_[type.index];
}

void World::Index(SceneObject& object) {
  tags_[object.tag_].ids.push_back(object.id());
  for (auto& c : object.components_) {
    auto& list = ListOf(*c->type_);
    list.push_back(c.get());
    SetTypeSlot(*c, int32_t(list.size()) - 1);
  }
}

// Each change of typeSlot_ goes through here, so a type that keeps data by list place hears of
// every move.
void World::SetTypeSlot(Component& c, int32_t slot) {
  c.typeSlot_ = slot;
  if (c.type_->listPlaceChanged) c.type_->listPlaceChanged(c, slot);
}

void World::Unindex(SceneObject& object) {
  // The object is about to be freed: its id stops resolving, so the list can keep it for a while.
  TagList& tagged = tags_[object.tag_];
  if (++tagged.gone > tagged.ids.size() / 2) {
    // The object itself still resolves at this point, so its id is matched by name as well as the
    // ones already stale.
    std::erase_if(tagged.ids, [&](ObjectId id) { return id == object.id() || !Resolve(id); });
    tagged.gone = 0;
  }
  for (auto& c : object.components_) {
    auto& list = ListOf(*c->type_);
    // The last component fills the hole, so removal costs the same for any list length but changes
    // the list's order.
    if (c->typeSlot_ >= 0 && size_t(c->typeSlot_) < list.size()) {
      Component* last = list.back();
      list[c->typeSlot_] = last;
      SetTypeSlot(*last, c->typeSlot_);
      list.pop_back();
    }
    SetTypeSlot(*c, -1);
  }
}

// The list is found by the old tag, so the id leaves before the tag changes. An object that is not
// live is in no list; Index adds it under its final tag.
void World::SetTag(SceneObject& object, std::string tag) {
  if (object.live_) std::erase(tags_[object.tag_].ids, object.id());
  object.tag_ = std::move(tag);
  if (object.live_) tags_[object.tag_].ids.push_back(object.id());
}

SceneObject* World::FindByTag(std::string_view tag) const {
  return FindTagged(tag, [](const SceneObject&) { return true; });
}

std::vector<SceneObject*> World::FindAllByTag(std::string_view tag) const {
  std::vector<SceneObject*> result;
  auto found = tags_.find(std::string(tag));
  if (found == tags_.end()) return result;
  for (ObjectId id : found->second.ids) {
    SceneObject* o = Resolve(id);
    if (o && o->activeInHierarchy_ && IsLoaded(o->scene_)) result.push_back(o);
  }
  return result;
}

// For "CanvasGame/HealthBar" the slash is at 10, so the root is "CanvasGame" and the rest starts
// at 11. Several roots may share a name: if one lacks the child, the search goes on with the next.
SceneObject* World::FindPath(std::string_view path) const {
  size_t slash = path.find('/');
  std::string_view rootName = path.substr(0, slash);
  for (int scene : {activeScene_, kKept}) {
    auto found = roots_.find(scene);
    if (found == roots_.end()) continue;
    for (const auto& [order, id] : found->second.entries) {
      SceneObject* root = Resolve(id);
      if (!root || root->rootOrder_ != order || root->name_ != rootName) continue;
      if (slash == std::string_view::npos) return root;
      if (SceneObject* found = root->FindChild(path.substr(slash + 1))) return found;
    }
  }
  return nullptr;
}

// Activation ---------------------------------------------------------------------------------

Component& World::Attach(SceneObject& object, std::unique_ptr<Component> component, const TypeInfo& type) {
  component->object_ = &object;
  component->type_ = &type;
  // Indices from 65535 up are all stored as 65535, so that value does not identify one type.
  component->typeIndex_ = type.index < UINT16_MAX ? uint16_t(type.index) : UINT16_MAX;
  component->indexInObject_ = uint16_t(object.components_.size());
  object.components_.push_back(std::move(component));
  Component& attached = *object.components_.back();
  // On an object that is not live, the list entry and the activation are left to MakeLive.
  if (object.live_) {
    auto& list = ListOf(type);
    list.push_back(&attached);
    SetTypeSlot(attached, int32_t(list.size()) - 1);
    if (object.activeInHierarchy_) Activate(attached);
  }
  return attached;
}

// Can be called at any time: it returns if the component already runs or its object is not ready.
// Creation happens even for a disabled component, but only once. A component that has started
// rejoins the steps directly; a new one waits for RunPendingStarts.
void World::Activate(Component& c) {
  SceneObject& o = *c.object_;
  if (c.running_ || !o.live_ || o.destroyed_ || !o.activeInHierarchy_) return;
  if (!c.created_) {
    c.created_ = true;
    c.OnCreated();
    // Creation may have deactivated the object or disabled the component.
    if (!o.activeInHierarchy_ || o.destroyed_) return;
  }
  if (!c.enabled_) return;
  c.running_ = true;
  c.OnEnabled();
  // The enable step may have disabled the component again, in which case it must not be queued.
  if (!c.running_) return;
  if (c.started_) {
    JoinSteps(c);
  } else if (!c.startQueued_) {
    c.startQueued_ = true;
    pendingStarts_.push_back(&c);
  }
}

// Disabling one component leaves its routines running; deactivating or removing its object ends
// them. The ids are copied so the loop does not depend on c.routines_ staying unchanged.
void World::Deactivate(Component& c, bool endRoutines) {
  if (endRoutines) {
    std::vector<RoutineId> routines = c.routines_;
    for (RoutineId id : routines) scheduler_->Stop(id);
  }
  if (!c.running_) return;
  // The flag is cleared and the steps left before OnDisabled, so a nested call from that step
  // finds nothing more to do.
  c.running_ = false;
  LeaveSteps(c);
  c.OnDisabled();
}

// The slot tests make a second call harmless. It happens when a start step disables and enables
// its own component: Activate joins it, then RunPendingStarts does so again.
void World::JoinSteps(Component& c) {
  const TypeInfo& t = *c.type_;
  if (t.hasFrameStep && c.frameSlot_ < 0) {
    c.frameSlot_ = int32_t(frameSteps_.size());
    frameSteps_.push_back(&c);
  }
  if (t.hasAfterFrameStep && c.afterFrameSlot_ < 0) {
    c.afterFrameSlot_ = int32_t(afterFrameSteps_.size());
    afterFrameSteps_.push_back(&c);
  }
  if (t.hasPhysicsStep && c.physicsSlot_ < 0) {
    c.physicsSlot_ = int32_t(physicsSteps_.size());
    physicsSteps_.push_back(&c);
  }
}

void World::LeaveSteps(Component& c) {
  // Slots are left empty and compacted at the end of the frame, so the step order stays stable.
  if (c.frameSlot_ >= 0) frameSteps_[c.frameSlot_] = nullptr;
  if (c.afterFrameSlot_ >= 0) afterFrameSteps_[c.afterFrameSlot_] = nullptr;
  if (c.physicsSlot_ >= 0) physicsSteps_[c.physicsSlot_] = nullptr;
  c.frameSlot_ = c.afterFrameSlot_ = c.physicsSlot_ = -1;
}

void World::UpdateActive(SceneObject& object) {
  SceneObject* parent = object.parent();
  bool active = object.activeSelf_ && (!parent || parent->activeInHierarchy_);
  // If this object's state stays the same, its descendants' states do too, so the walk stops here.
  if (active == object.activeInHierarchy_) return;
  object.activeInHierarchy_ = active;
  if (object.live_ && !object.destroyed_) {
    for (size_t i = 0; i < object.components_.size(); ++i) {
      Component& c = *object.components_[i];
      if (active) {
        Activate(c);
      } else {
        Deactivate(c, true);
      }
    }
  }
  // Copied because the steps run for one child may add, remove or move its siblings.
  std::vector<ObjectId> children = object.children_;
  for (ObjectId child : children) {
    if (SceneObject* c = Resolve(child)) UpdateActive(*c);
  }
}

void World::SetObjectActive(SceneObject& object, bool active) {
  if (object.activeSelf_ == active) return;
  object.activeSelf_ = active;
  // MakeLive works out the hierarchy state later from activeSelf_.
  if (!object.live_) return;
  UpdateActive(object);
}

void World::SetComponentEnabled(Component& c, bool enabled) {
  if (c.enabled_ == enabled) return;
  c.enabled_ = enabled;
  if (enabled) {
    Activate(c);
  } else {
    Deactivate(c, false);
  }
}

void World::SetParent(SceneObject& object, SceneObject* parent, bool keepWorldPose) {
  // The check starts at the new parent itself, so putting an object under itself is refused as
  // well.
  for (SceneObject* p = parent; p; p = p->parent()) {
    if (p == &object) {
      log::Warn("cannot put " + object.path() + " under its own descendant");
      return;
    }
  }
  // The world pose is read while the old links still hold; after relinking, the same local values
  // give another pose.
  Vec3 position = object.transform_.position();
  Quat rotation = object.transform_.rotation();
  if (SceneObject* old = object.parent()) {
    std::erase(old->children_, object.id());
  } else {
    RemoveRoot(object);
  }
  transforms_.Unlink(object.id().index);
  transforms_.Link(object.id().index, parent ? parent->id().index : TransformTable::kNone);
  if (parent) {
    object.parent_ = parent;
    parent->children_.push_back(object.id());
    ForSubtree(object, [scene = parent->scene_](SceneObject& o) { o.scene_ = scene; });
  } else {
    object.parent_ = nullptr;
    AddRoot(object, object.scene_);
  }
  if (keepWorldPose) {
    object.transform_.SetPosition(position);
    object.transform_.SetRotation(rotation);
  } else {
    // The local pose stays, but the world pose now follows the new parent, so the subtree has to
    // be reported as moved.
    NoteMoved(object);
  }
  if (object.live_) UpdateActive(object);
}

// Steps ---------------------------------------------------------------------------------------

void World::RunPendingStarts() {
  // Starts may create objects whose starts queue up behind; run them in the same pass. Effects played
  // meanwhile take their turns among the starts.
  size_t effect = 0;
  for (size_t i = 0; i < pendingStarts_.size(); ++i) {
    for (; effect < pendingEffects_.size() && pendingEffects_[effect].beforeStart <= i; ++effect)
      PlayPendingEffect(pendingEffects_[effect]);
    Component* c = pendingStarts_[i];
    // Cleared before the checks, so a component skipped because it is disabled can be queued again
    // when it is next enabled.
    c->startQueued_ = false;
    if (!c->running_ || c->started_ || c->object_->destroyed_) continue;
    c->started_ = true;
    c->OnStarted();
    if (c->running_) JoinSteps(*c);
  }
  // Effects queued behind the last start have no later index to trigger them, so they play here.
  for (; effect < pendingEffects_.size(); ++effect) PlayPendingEffect(pendingEffects_[effect]);
  pendingStarts_.clear();
  pendingEffects_.clear();
}

void World::RunSteps(StepList& list, void (Component::*step)()) {
  // Components that join during the pass take their first step next time. Each is fetched a few turns
  // ahead: a full scene's components are scattered over far more memory than the cache holds.
  constexpr size_t kFetchAhead = 4;
  size_t count = list.size();
  // Walked by index because a step may append to the list and move its storage; entries emptied by
  // LeaveSteps are skipped.
  for (size_t i = 0; i < count; ++i) {
    if (i + kFetchAhead < count && list[i + kFetchAhead]) __builtin_prefetch(list[i + kFetchAhead]);
    if (Component* c = list[i]) {
      (c->*step)();
      ++stepped_;
    }
  }
}

void World::RunPhysicsSteps() { RunSteps(physicsSteps_, &Component::OnPhysicsStep); }
void World::RunFrameSteps() {
  // The count restarts here; after-frame and physics steps add to it until the next frame pass.
  stepped_ = 0;
  RunSteps(frameSteps_, &Component::OnFrame);
}
void World::RunAfterFrameSteps() { RunSteps(afterFrameSteps_, &Component::OnAfterFrame); }

// Closes the gaps in place, keeping the order, and tells each component its new slot. A list of A,
// empty, B becomes A, B, and B's slot goes from 2 to 1.
void World::Compact(StepList& list, int32_t Component::*slot) {
  size_t kept = 0;
  for (Component* c : list) {
    if (!c) continue;
    c->*slot = int32_t(kept);
    list[kept++] = c;
  }
  list.resize(kept);
}

void World::EndFrame() {
  // Removal steps may destroy further objects; they leave in the same pass.
  for (size_t i = 0; i < pendingRemoval_.size(); ++i) {
    // Objects removed along with an earlier root no longer resolve, so none is removed twice.
    if (SceneObject* o = Resolve(pendingRemoval_[i])) RemoveNow(*o);
  }
  pendingRemoval_.clear();
  std::erase_if(pendingStarts_, [](Component* c) { return !c->startQueued_; });
  Compact(frameSteps_, &Component::frameSlot_);
  Compact(afterFrameSteps_, &Component::afterFrameSlot_);
  Compact(physicsSteps_, &Component::physicsSlot_);
}

// A missing operation and an argument it cannot take both return false, but log different lines.
bool World::Invoke(Component& component, std::string_view op, const Value& argument) {
  const OpInfo* info = component.type().FindOp(op);
  if (!info) {
    LogOnce("no operation `" + std::string(op) + "` on " + component.type().name + " of object " +
            component.object().path());
    return false;
  }
  if (!info->call(component, argument)) {
    LogOnce("operation `" + std::string(op) + "` on object " + component.object().path() + " cannot take " +
            argument.Describe());
    return false;
  }
  return true;
}

void World::LogOnce(const std::string& line) {
  // The whole text is the key, so the same mistake on two objects with different paths is logged
  // for each.
  if (loggedOnce_.insert(line).second) log::Warn(line);
}

// Handle helpers -----------------------------------------------------------------------------

namespace detail {
// Handles hold only ids, so they are looked up in whichever world GetWorld returns at the time of
// the call.
SceneObject* ResolveObject(ObjectId id) { return GetWorld().Resolve(id); }
Component* ResolveComponentAt(ObjectId id, uint16_t index) { return GetWorld().ResolveComponent(id, index); }
// This and the helpers below read through the pointer without a test, so callers must pass one
// that is not null.
Transform* TransformOf(SceneObject* object) { return &object->transform(); }
ObjectId IdOf(const SceneObject* object) { return object->id(); }
ObjectId IdOf(const Transform* transform) { return transform->object().id(); }
ObjectId IdOf(const Component* component) { return component->object().id(); }
uint16_t IndexOf(const Component* component) { return component->indexInObject_; }
}  // namespace detail

}  // namespace platform
