/*
 * Fills in collider descriptions with plain defaults, so that a test spells out just the values it
 * is about.
 */
#pragma once
// Small builders for collision world tests.
#include <cstdint>

#include <glm/gtc/quaternion.hpp>

#include "engine/physics/CollisionWorld.h"

namespace platform::physics::testing {

// A bodyOwner of 0 stands for scenery without a body.
struct BoxAt {
  glm::vec3 position{0.0f};
  glm::vec3 halfExtents{0.5f};
  std::uint64_t owner = 1;
  std::uint64_t bodyOwner = 0;
  bool trigger = false;
  int layer = 0;
};

inline ColliderId Add(CollisionWorld& world, const BoxAt& box) {
  ColliderDesc desc;
  desc.shape = Box{{0.0f, 0.0f, 0.0f}, box.halfExtents};
  desc.owner = box.owner;
  desc.bodyOwner = box.bodyOwner;
  desc.trigger = box.trigger;
  desc.layer = box.layer;
  return world.Add(desc, Pose{box.position});
}

inline ColliderId AddShape(CollisionWorld& world, ColliderShape shape, glm::vec3 position, std::uint64_t owner = 1) {
  ColliderDesc desc;
  desc.shape = std::move(shape);
  desc.owner = owner;
  return world.Add(desc, Pose{position});
}

// Sets the rotation back to none as well, so it suits colliders that were added unturned. Gives
// back whether the world accepted the id.
inline bool Moved(CollisionWorld& world, ColliderId id, glm::vec3 position) {
  return world.SetPose(id, position, glm::quat(1.0f, 0.0f, 0.0f, 0.0f));
}

}  // namespace platform::physics::testing
