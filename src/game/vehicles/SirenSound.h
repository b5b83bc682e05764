#pragma once
// A chaser's siren: a looping wail on this car's own SoundSource that grows louder and higher as the
// car closes on the player's car, silent beyond `farDistance`, and stops once the car is dying. Its
// pitch is times the time scale, so the pause holds it silent.
#include "engine/core/Component.h"

namespace Velkaro {

class SirenSound : public platform::Component {
public:
  float nearDistance = 6;   ///< units: at or inside this the siren is at its loudest and highest
  float farDistance = 45;   ///< units: at or beyond this it is silent
  float maxVolume = 0.35f;  ///< volume at `nearDistance`
  float basePitch = 1;      ///< pitch at `farDistance`
  float pitchRise = 0.3f;   ///< pitch added at `nearDistance`

  void OnFrame() override;

  /// How close the player's car is: 0 at `farDistance` or beyond, 1 at `nearDistance` or inside.
  float Closeness(float distance) const;

  static void Register();
};

}  // namespace Velkaro
