#pragma once
// An obstacle: every physics step in which a car stays inside it, the car loses `damage` health and
// hit effects are copied at the obstacle; optionally it is removed after its first hit. A `hitInterval`
// bounds what staying inside costs: each car is hit again only that long after its last hit, so an
// obstacle takes at most damage / hitInterval health per second from it.
#include "engine/audio/AudioSystem.h"
#include "engine/base/ObjectId.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace Velkaro {

class VKObstacle : public platform::Component {
public:
  float damage = 1;               ///< health taken per hit
  float hitInterval = 0;          ///< seconds of game time between two hits on one car; 0: every physics step
  platform::TransformRef hitEffect;
  platform::TransformRef valuePop;  ///< shows each hit's damage where the obstacle hits the player's car; optional
  platform::audio::ClipAsset hitSound;  ///< played at each hit; optional
  bool removeOnHit = false;
  float randomRotation = 360;     ///< half-width of the random turn, degrees

  void OnStarted() override;
  void OnTriggerStayed(platform::Collider& other) override;

  /// Sets the emission colour of the obstacle's material back to black (animation events, controls).
  void ResetColor();

  static void Register();

private:
  struct Recovering {
    platform::ObjectId car;
    double until = 0;  // game time of the car's next possible hit
  };
  // False while `car` is within `hitInterval` of its last hit here; else notes this hit and gives true.
  bool TakeHitTurn(platform::ObjectId car);

  std::vector<Recovering> recovering_;
};

}  // namespace Velkaro
