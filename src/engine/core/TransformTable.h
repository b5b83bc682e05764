#pragma once
// The world's transforms, kept as arrays by object slot: local pose, cached world matrix, world rotation
// and inverse, parent and child links, stale marks, and the moved slots that systems follow.
//
// Contract:
// - A change of a slot's local pose marks the cached world values of its whole subtree stale at once (a walk
//   of the links here, not of the objects), so a read of any world value right after a change is right. A
//   read recomputes only the stale part of the chain above it, top-down, and only the kind it asks for: a
//   world rotation costs quaternion products, never a matrix, so car logic that reads headings between its
//   moves does not pay for matrices that its next move makes stale again.
// - A change of a live slot queues it. Taking a channel's moved slots walks every queued subtree (in the
//   order the changes came), computes each stale world matrix there, top-down, and appends each of its slots
//   to every open channel that does not hold it yet. Each channel then hands out the slots moved since its
//   own last take, each once, as ids (a slot freed since reads as a stale id). Matrices are computed in that
//   one pass over the table rather than where a system reads them: at scale the table's arrays stay in the
//   cache for the pass, and a system's own scattered records evict them.
// - The arithmetic is the same whichever way a matrix is computed: world = parent's world × local matrix.
#include "engine/base/Math.h"
#include "engine/base/ObjectId.h"

#include <array>
#include <cstdint>
#include <vector>

namespace platform {

/// How many consumers may follow moved objects.
inline constexpr size_t kMovedChannels = 8;

class TransformTable {
public:
  /// Slot 0 is never used: it stands for "no parent, no child".
  static constexpr uint32_t kNone = 0;

  struct LocalPose {
    Vec3 position{0, 0, 0};
    Quat rotation{1, 0, 0, 0};
    Vec3 scale{1, 1, 1};
  };

  TransformTable();

  // Slots (the world calls these as objects come and go) ---------------------------------------
  /// Gives `id.index` an identity pose, no links, not live.
  void Reset(ObjectId id);
  /// The slot's object left; it is no longer followed.
  void Clear(uint32_t slot);
  /// The object joined a loaded scene: its changes are followed from now on.
  void SetLive(uint32_t slot) { nodes_[slot].live = true; }
  /// Appends `child` as the last child of `parent`; kNone makes it a root. Its subtree turns stale.
  void Link(uint32_t child, uint32_t parent);
  /// Takes `child` out of its parent's children (its world matrix is not touched).
  void Unlink(uint32_t child);
  uint32_t parent(uint32_t slot) const { return nodes_[slot].parent; }
  /// Whether the slot holds the object `id` names (not one freed since, nor a later one in its place).
  bool Holds(ObjectId id) const { return id.index < nodes_.size() && nodes_[id.index].generation == id.generation; }

  // Poses ---------------------------------------------------------------------------------------
  const LocalPose& local(uint32_t slot) const { return locals_[slot]; }
  /// Replaces the local pose, or one part of it, and notes the change.
  void SetLocal(uint32_t slot, const LocalPose& pose);
  void SetLocalPosition(uint32_t slot, Vec3 position) {
    locals_[slot].position = position;
    Changed(slot);
  }
  void SetLocalRotation(uint32_t slot, Quat rotation) {
    locals_[slot].rotation = rotation;
    Changed(slot);
  }
  void SetLocalScale(uint32_t slot, Vec3 scale) {
    locals_[slot].scale = scale;
    Changed(slot);
  }
  /// Writes the local pose of an object that is not live yet, without noting a change (copies, resets).
  void SetLocalQuietly(uint32_t slot, const LocalPose& pose) {
    locals_[slot] = pose;
    MarkSubtreeStale(slot);
  }
  /// The slot's pose changed (or something systems read with it, such as its layer).
  void Changed(uint32_t slot);
  glm::mat4 LocalMatrix(uint32_t slot) const;
  /// Object-to-world matrix.
  const glm::mat4& World(uint32_t slot) {
    if (nodes_[slot].matrixStale) RecomputeMatrix(slot);
    return worlds_[slot];
  }
  const glm::mat4& Inverse(uint32_t slot);
  /// World position: the parent's matrix applied to the local position.
  Vec3 Position(uint32_t slot);
  /// World rotation: the parents' rotations times the local one, from the root down.
  Quat Rotation(uint32_t slot) {
    if (nodes_[slot].rotationStale) RecomputeRotation(slot);
    return rotations_[slot];
  }

  // Moved slots ---------------------------------------------------------------------------------
  /// Up to kMovedChannels open at once (std::length_error beyond).
  int OpenChannel();
  void CloseChannel(int channel);
  /// Refreshes the queued subtrees and hands over in `moved` (emptied first) the channel's moved slots. The
  /// channel keeps the buffer `moved` brought, so a caller that keeps its vector makes no allocations.
  void Take(int channel, std::vector<ObjectId>& moved);

private:
  // What the walks read, together: links, marks, the id and the rounds that say which lists hold it.
  struct Node {
    uint32_t parent = kNone;
    uint32_t firstChild = kNone;
    uint32_t lastChild = kNone;
    uint32_t next = kNone;
    uint32_t previous = kNone;
    uint32_t generation = 0;
    uint32_t queuedInRound = 0;    // the refresh round in which it last joined the queue
    uint32_t reportedInRound = 0;  // the refresh round in which it last joined the channels' lists
    bool matrixStale = true;    // stale marks hold for the whole subtree below a stale slot
    bool rotationStale = true;
    bool inverseStale = true;
    bool live = false;
  };
  struct Channel {
    std::vector<ObjectId> slots;
    uint32_t sinceRound = 1;  // the first refresh round after the last take: slots reported since are in `slots`
    bool open = true;
  };

  void Grow(uint32_t slot);
  void MarkSubtreeStale(uint32_t slot);
  void RecomputeMatrix(uint32_t slot);
  void RecomputeRotation(uint32_t slot);
  void Refresh();
  void Report(uint32_t slot);

  std::vector<Node> nodes_;
  std::vector<LocalPose> locals_;
  std::vector<glm::mat4> worlds_;
  std::vector<Quat> rotations_;
  std::vector<glm::mat4> inverses_;
  std::vector<ObjectId> queued_;                              // changed live slots since the last refresh
  std::vector<uint32_t> walk_;                                // the refresh's stack, kept for its capacity
  uint32_t round_ = 1;
  std::vector<Channel> channels_;
};

}  // namespace platform
