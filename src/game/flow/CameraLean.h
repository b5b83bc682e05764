#pragma once
// Leans the camera a little into the player's turns: a roll and a small yaw that follow the steering
// value, eased so the view never snaps. It turns only its own object (the camera inside the rig), so
// the rig keeps following the car's position alone and the camera shake above it plays as before.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace Velkaro {

class CameraLean : public platform::Component {
public:
  float leanAngle = 3;   ///< degrees of roll at full steering
  float turnAngle = 2;   ///< degrees of yaw towards the turn at full steering
  float easeRate = 4;    ///< how fast the lean follows the steering, per second of scaled time

  void OnStarted() override;
  void OnFrame() override;

  /// The eased steering value the lean shows now, -1 to 1.
  float Lean() const { return lean_; }

  static void Register();

private:
  platform::Vec3 rest_{0};
  float lean_ = 0;
};

}  // namespace Velkaro
