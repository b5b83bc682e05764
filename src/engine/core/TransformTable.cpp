#include "engine/core/TransformTable.h"

#include <glm/gtc/matrix_transform.hpp>

#include <cmath>
#include <stdexcept>
#include <string>

namespace platform {

TransformTable::TransformTable() { Grow(0); }

void TransformTable::Grow(uint32_t slot) {
  if (slot < nodes_.size()) return;
  const size_t size = size_t(slot) + 1;
  nodes_.resize(size);
  locals_.resize(size);
  worlds_.resize(size, glm::mat4(1));
  rotations_.resize(size, Quat(1, 0, 0, 0));
  inverses_.resize(size, glm::mat4(1));
}

void TransformTable::Reset(ObjectId id) {
  Grow(id.index);
  nodes_[id.index] = Node{};
  nodes_[id.index].generation = id.generation;
  locals_[id.index] = {};
}

void TransformTable::Clear(uint32_t slot) {
  Node& node = nodes_[slot];
  node = Node{};
}

void TransformTable::Link(uint32_t child, uint32_t parent) {
  Node& node = nodes_[child];
  node.parent = parent;
  node.next = kNone;
  node.previous = kNone;
  if (parent != kNone) {
    Node& above = nodes_[parent];
    node.previous = above.lastChild;
    if (above.lastChild != kNone) {
      nodes_[above.lastChild].next = child;
    } else {
      above.firstChild = child;
    }
    above.lastChild = child;
  }
  MarkSubtreeStale(child);
}

void TransformTable::Unlink(uint32_t child) {
  Node& node = nodes_[child];
  if (node.parent != kNone) {
    Node& above = nodes_[node.parent];
    if (node.previous != kNone) {
      nodes_[node.previous].next = node.next;
    } else {
      above.firstChild = node.next;
    }
    if (node.next != kNone) {
      nodes_[node.next].previous = node.previous;
    } else {
      above.lastChild = node.previous;
    }
  }
  node.parent = node.next = node.previous = kNone;
}

void TransformTable::SetLocal(uint32_t slot, const LocalPose& pose) {
  locals_[slot] = pose;
  Changed(slot);
}

void TransformTable::Changed(uint32_t slot) {
  MarkSubtreeStale(slot);
  Node& node = nodes_[slot];
  if (!node.live || channels_.empty() || node.queuedInRound == round_) return;
  node.queuedInRound = round_;
  queued_.push_back({slot, node.generation});
}

// A slot stale in both kinds has stale slots below it, so the walk stops at one.
void TransformTable::MarkSubtreeStale(uint32_t slot) {
  Node& node = nodes_[slot];
  if (node.matrixStale && node.rotationStale) return;
  node.matrixStale = node.rotationStale = true;
  for (uint32_t child = node.firstChild; child != kNone; child = nodes_[child].next) MarkSubtreeStale(child);
}

namespace {

bool AllFinite(const TransformTable::LocalPose& pose) {
  for (int i = 0; i < 3; ++i) {
    if (!std::isfinite(pose.position[i])) return false;
  }
  for (int i = 0; i < 4; ++i) {
    if (!std::isfinite(pose.rotation[i])) return false;
  }
  return true;
}

}  // namespace

// Translation × rotation × scale, equal bit for bit to composing the three 4×4 matrices, without the
// products. In the product each rotation entry is summed with zeros only (from the identity and the
// translation column), which leaves a number as it is; a zero entry comes out negative only when all it is
// summed with is negative zero: its whole rotation column has the sign bit and the offset on its row is
// below zero. A translation entry gains a positive zero, which turns -0 into +0. Non-finite values spread
// through the product, so they take the long way.
glm::mat4 TransformTable::LocalMatrix(uint32_t slot) const {
  const LocalPose& pose = locals_[slot];
  if (!AllFinite(pose)) {
    glm::mat4 m = glm::translate(glm::mat4(1), pose.position);
    m *= glm::mat4_cast(pose.rotation);
    return glm::scale(m, pose.scale);
  }
  const glm::mat3 rotation = glm::mat3_cast(pose.rotation);
  glm::mat4 m;
  for (int column = 0; column < 3; ++column) {
    const glm::vec3& r = rotation[column];
    const bool signBits = std::signbit(r.x) && std::signbit(r.y) && std::signbit(r.z);
    for (int row = 0; row < 3; ++row) {
      float entry = r[row];
      if (entry == 0) entry = signBits && pose.position[row] < 0 ? -0.0f : 0.0f;
      m[column][row] = entry * pose.scale[column];
    }
    m[column][3] = 0.0f * pose.scale[column];
  }
  m[3] = glm::vec4(pose.position + 0.0f, 1);
  return m;
}

void TransformTable::RecomputeMatrix(uint32_t slot) {
  Node& node = nodes_[slot];
  const glm::mat4 local = LocalMatrix(slot);
  worlds_[slot] = node.parent != kNone ? World(node.parent) * local : local;
  node.matrixStale = false;
  node.inverseStale = true;
}

void TransformTable::RecomputeRotation(uint32_t slot) {
  Node& node = nodes_[slot];
  const Quat local = locals_[slot].rotation;
  rotations_[slot] = node.parent != kNone ? Rotation(node.parent) * local : local;
  node.rotationStale = false;
}

const glm::mat4& TransformTable::Inverse(uint32_t slot) {
  const glm::mat4& world = World(slot);
  Node& node = nodes_[slot];
  if (node.inverseStale) {
    inverses_[slot] = glm::inverse(world);
    node.inverseStale = false;
  }
  return inverses_[slot];
}

Vec3 TransformTable::Position(uint32_t slot) {
  const uint32_t parent = nodes_[slot].parent;
  const Vec3 local = locals_[slot].position;
  return parent != kNone ? Vec3(World(parent) * glm::vec4(local, 1)) : local;
}

// Moved slots ------------------------------------------------------------------------------------

int TransformTable::OpenChannel() {
  Refresh();  // what moved before the channel opened belongs to the others
  for (size_t c = 0; c < channels_.size(); ++c) {
    Channel& channel = channels_[c];
    if (channel.open) continue;
    // Slots reported before this round are not the reopened channel's.
    channel.open = true;
    channel.slots.clear();
    channel.sinceRound = round_;
    return int(c);
  }
  // Every moved slot visits each channel, so their number stays small.
  if (channels_.size() == kMovedChannels) {
    throw std::length_error("a world has room for " + std::to_string(kMovedChannels) + " moved-object channels");
  }
  channels_.emplace_back().sinceRound = round_;
  return int(channels_.size()) - 1;
}

void TransformTable::CloseChannel(int channel) {
  Channel& closed = channels_[size_t(channel)];
  closed.open = false;
  closed.slots = {};
}

void TransformTable::Take(int channel, std::vector<ObjectId>& moved) {
  Refresh();
  Channel& taken = channels_[size_t(channel)];
  moved.clear();
  moved.swap(taken.slots);
  taken.sinceRound = round_;
}

// Each queued subtree in pre-order, children in the order they joined, so the channels list the slots as
// they moved. A slot reported in this round was reported with its whole subtree, which the walk skips.
void TransformTable::Refresh() {
  for (ObjectId id : queued_) {
    const Node& root = nodes_[id.index];
    if (root.generation != id.generation || !root.live) continue;
    walk_.push_back(id.index);
    while (!walk_.empty()) {
      const uint32_t slot = walk_.back();
      walk_.pop_back();
      if (nodes_[slot].reportedInRound == round_) continue;
      Report(slot);
      for (uint32_t child = nodes_[slot].lastChild; child != kNone; child = nodes_[child].previous) walk_.push_back(child);
    }
  }
  queued_.clear();
  ++round_;
}

void TransformTable::Report(uint32_t slot) {
  Node& node = nodes_[slot];
  if (node.matrixStale) RecomputeMatrix(slot);
  const ObjectId id{slot, node.generation};
  for (Channel& channel : channels_) {
    if (channel.open && node.reportedInRound < channel.sinceRound) channel.slots.push_back(id);
  }
  node.reportedInRound = round_;
}

}  // namespace platform
