#pragma once
// The player's engine: a looping hum on this object's SoundSource whose pitch follows how fast the
// player's car really moves (a boost sounds higher), times the time scale, so the pause holds it silent
// and the slow motion after a crash drags it down. It plays only while a run has a player's car. The
// loop lives on a scene object rather than on the car templates, so the shop's car previews stay quiet.
#include "engine/base/Math.h"
#include "engine/core/Component.h"

#include <optional>

namespace Velkaro {

class EngineSound : public platform::Component {
public:
  float idlePitch = 0.6f;       ///< pitch at a standstill
  float pitchPerSpeed = 0.05f;  ///< pitch added per unit per second of speed
  float maxPitch = 2.2f;        ///< highest pitch, however fast

  void OnFrame() override;

  static void Register();

private:
  std::optional<platform::Vec3> lastPosition_;  // the player's car a frame ago
  float speed_ = 0;                             // units per second, measured
};

}  // namespace Velkaro
