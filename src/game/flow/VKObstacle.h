#pragma once
// An obstacle: every physics step in which a car stays inside it, the car loses `damage` health and
// hit effects are copied at the obstacle; optionally it is removed after its first hit.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class VKObstacle : public platform::Component {
public:
  float damage = 1;               ///< health taken per physics step inside
  platform::TransformRef hitEffect;
  platform::TransformRef valuePop;  ///< shows the damage where the obstacle first hits the player's car; optional
  bool removeOnHit = false;
  float randomRotation = 360;     ///< half-width of the random turn, degrees

  void OnStarted() override;
  void OnTriggerStayed(platform::Collider& other) override;
  void OnTriggerEntered(platform::Collider& other) override;

  /// Sets the emission colour of the obstacle's material back to black (animation events, controls).
  void ResetColor();

  static void Register();
};

}  // namespace Velkaro
