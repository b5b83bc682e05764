/*
 * Scatters a fixed pool of template copies over a disc and recycles them as the disc moves.
 * OnCreated seeds the generator, filters the templates and gives each copy a spot, turn and size
 * through Place; OnFrame compares the centre with that of the previous frame and sends pieces left
 * outside the radius through AheadOf and Place again. Both share one generator, so the order of
 * draws decides the layout: adding or removing a draw changes what follows it.
 */
#include "game/flow/Scenery.h"

#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/Engine.h"
#include "engine/physics/Collider.h"

#include <cmath>
#include <numbers>

namespace Velkaro {
namespace {

constexpr float kTurn = 2 * std::numbers::pi_v<float>;

// Templates that are set and carry no collider anywhere; a collider would let decoration touch play.
std::vector<const platform::SceneObject*> UsableTemplates(const platform::SceneObject& owner,
                                                          const std::vector<platform::TransformRef>& pieces) {
  std::vector<const platform::SceneObject*> usable;
  for (size_t i = 0; i < pieces.size(); ++i) {
    const platform::Transform* piece = pieces[i].get();
    if (!piece) continue;
    if (piece->object().GetInChildren<platform::Collider>()) {
      platform::log::Error(owner.path() + ": Scenery `pieces[" + std::to_string(i) + "]` \"" + piece->object().name() +
                           "\" has a collider; scenery must not touch play, so it is left out");
      continue;
    }
    usable.push_back(&piece->object());
  }
  return usable;
}

}  // namespace

platform::Vec3 Scenery::Centre() const {
  const platform::Transform* c = center.get();
  return (c ? c->position() : transform().position()) + offset;
}

void Scenery::OnCreated() {
  random_.seed(uint32_t(seed));
  const std::vector<const platform::SceneObject*> templates = UsableTemplates(object(), pieces);
  if (templates.empty()) return;
  lastCentre_ = Centre();
  std::uniform_int_distribution<size_t> pick(0, templates.size() - 1);
  std::uniform_real_distribution<float> unit(0, 1);
  // Taking the offset off again gives the position of `center` itself: with `center` at z 0 and an
  // offset of 40 along z, the disc's middle is at z 40 while the clear area lies around z 0.
  const platform::Vec3 start = lastCentre_ - offset;  // where the player starts: kept clear
  for (int i = 0; i < count; ++i) {
    platform::SceneObject& piece = platform::GetWorld().Copy(*templates[pick(random_)], std::nullopt, std::nullopt, &object());
    platform::Vec3 at = start;
    // The cap of eight tries ends the loop even when clearRadius covers the whole disc; the last
    // draw then stands, inside the clear area or not.
    for (int tries = 0; tries < 8 && glm::length(platform::Vec2(at.x - start.x, at.z - start.z)) < clearRadius; ++tries) {
      // Area grows with the square of the distance, hence the root: a draw of 0.25 gives half the
      // radius, within which lies a quarter of the disc.
      const float distance = radius * std::sqrt(unit(random_));  // uniform over the disc
      const float angle = kTurn * unit(random_);
      at = lastCentre_ + platform::Vec3(std::sin(angle), 0, std::cos(angle)) * distance;
    }
    Place(piece, at);
    placed_.push_back(platform::ObjectRef(piece));
  }
}

void Scenery::OnFrame() {
  const platform::Vec3 centre = Centre();
  const platform::Vec2 moved{centre.x - lastCentre_.x, centre.z - lastCentre_.z};
  lastCentre_ = centre;
  // A zero vector has no direction to normalise, so a centre that stands still ends the frame
  // here.
  if (moved.x == 0 && moved.y == 0) return;
  heading_ = glm::normalize(moved);
  for (const platform::ObjectRef& ref : placed_) {
    platform::SceneObject* piece = ref.get();
    if (!piece) continue;
    const platform::Vec3 at = piece->transform().position();
    const platform::Vec2 offset{at.x - centre.x, at.z - centre.z};
    if (glm::dot(offset, offset) > radius * radius) Place(*piece, AheadOf(centre, heading_));
  }
}

// On the far part of the disc, within 80 degrees of the heading, where the fog hides its arrival.
platform::Vec3 Scenery::AheadOf(platform::Vec3 centre, platform::Vec2 heading) {
  std::uniform_real_distribution<float> spread(-0.22f * kTurn, 0.22f * kTurn);
  std::uniform_real_distribution<float> depth(0.85f, 1.0f);
  // The x part goes first because angles run from +z towards +x, as in the sin and cos below:
  // heading (1, 0) gives a quarter turn, which leads back to +x.
  const float angle = std::atan2(heading.x, heading.y) + spread(random_);
  return centre + platform::Vec3(std::sin(angle), 0, std::cos(angle)) * (radius * depth(random_));
}

// Only x and z of `at` count; the height is that of the Scenery object. A recycled piece also gets
// a new turn and size.
void Scenery::Place(platform::SceneObject& piece, platform::Vec3 at) {
  std::uniform_real_distribution<float> yaw(0, 360);
  // The distribution needs its upper bound to be no less than the lower one; a reversed range such
  // as (1.4, 0.7) gives 1.4 each time.
  std::uniform_real_distribution<float> scale(scaleRange.x, std::max(scaleRange.x, scaleRange.y));
  platform::Transform& t = piece.transform();
  t.SetPosition({at.x, transform().position().y, at.z});
  t.SetEulerAngles({0, yaw(random_), 0});
  t.SetLocalScale(platform::Vec3(scale(random_)));
}

void Scenery::Register() {
  platform::types()
      .Add<Scenery>("Scenery")
      .Field("center", &Scenery::center)
      .Field("offset", &Scenery::offset)
      .Field("pieces", &Scenery::pieces)
      .Field("count", &Scenery::count, platform::InRange<int>{0, kMaxCount})
      .Field("radius", &Scenery::radius, platform::InRange<float>{1, kMaxRadius})
      .Field("clearRadius", &Scenery::clearRadius, platform::InRange<float>{0, kMaxRadius})
      .Field("scaleRange", &Scenery::scaleRange)
      .Field("seed", &Scenery::seed);
}

}  // namespace Velkaro
