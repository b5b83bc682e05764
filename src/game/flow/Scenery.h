#pragma once
// Decoration around the player: a fixed pool, made with the scene, of copies of scenery templates
// (rocks, shrubs, posts) scattered over a disc that travels with `center` (shifted by `offset`
// towards what the camera sees). A piece left farther than `radius` behind is
// moved to the far edge ahead, so the work per frame is one distance check per piece, whatever the
// length of the run. Scenery has no colliders and draws its positions from its own generator, seeded
// in the scene, so it never changes what the cars, the spawners or a replay see.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <random>
#include <vector>

namespace Velkaro {

class Scenery : public platform::Component {
public:
  /// Scene data beyond these is refused: each piece is a scene object made with the scene.
  static constexpr int kMaxCount = 2000;
  static constexpr float kMaxRadius = 10000;

  platform::TransformRef center;                ///< what the disc follows (the camera rig)
  platform::Vec3 offset{0, 0, 0};               ///< world units from `center` to the disc's middle (towards the view)
  std::vector<platform::TransformRef> pieces;   ///< templates, drawn at random; one with a collider is left out
  int count = 120;                              ///< pieces in the pool, 0 to kMaxCount
  float radius = 110;                           ///< units from the centre, 1 to kMaxRadius; beyond it a piece moves ahead
  float clearRadius = 8;                        ///< units around where `center` starts left empty, 0 to kMaxRadius
  platform::Vec2 scaleRange{0.7f, 1.4f};        ///< random uniform scale of a piece
  int seed = 19;                                ///< seed of the scenery's own generator

  void OnCreated() override;
  void OnFrame() override;

  /// The pool's pieces, in the order they were made.
  const std::vector<platform::ObjectRef>& Placed() const { return placed_; }

  static void Register();

private:
  platform::Vec3 Centre() const;
  void Place(platform::SceneObject& piece, platform::Vec3 at);
  platform::Vec3 AheadOf(platform::Vec3 centre, platform::Vec2 heading);

  std::mt19937 random_;
  std::vector<platform::ObjectRef> placed_;
  platform::Vec3 lastCentre_{0};
  platform::Vec2 heading_{0, 1};
};

}  // namespace Velkaro
