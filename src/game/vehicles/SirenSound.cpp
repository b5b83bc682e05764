/*
 * Each frame sets the volume and pitch of the object's SoundSource from the distance to the shared
 * Car::targetPlayer. OnFrame decides between silence and sound, and Closeness turns the distance
 * into a factor from 0 to 1.
 */
#include "game/vehicles/SirenSound.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/vehicles/Car.h"

#include <algorithm>

namespace Velkaro {

void SirenSound::OnFrame() {
  auto* source = object().Get<platform::audio::SoundSource>();
  if (!source) return;
  const Car* car = object().Get<Car>();
  const platform::Transform* player = Car::targetPlayer.get();
  // Without a Car on the object the health test is skipped and the siren still sounds.
  if (!player || (car && car->health <= 0)) {
    if (source->IsPlaying()) source->Stop();
    return;
  }
  // With the default fields, 25.5 units gives closeness 0.5: volume 0.35 * 0.25 = 0.0875 and, at
  // time scale 1, pitch 1.15.
  float closeness = Closeness(glm::length(player->position() - transform().position()));
  // Squared, so a far chaser is a faint wail and the last metres swell.
  source->SetVolume(maxVolume * closeness * closeness);
  source->SetPitch((basePitch + pitchRise * closeness) * platform::GetClock().scale());
  if (!source->IsPlaying()) source->Play();
}

float SirenSound::Closeness(float distance) const {
  // Equal distances would divide by zero below, so the ramp becomes a step at nearDistance.
  if (farDistance <= nearDistance) return distance <= nearDistance ? 1.0f : 0.0f;
  return 1 - std::clamp((distance - nearDistance) / (farDistance - nearDistance), 0.0f, 1.0f);
}

void SirenSound::Register() {
  platform::types()
      .Add<SirenSound>("SirenSound")
      .Field("nearDistance", &SirenSound::nearDistance)
      .Field("farDistance", &SirenSound::farDistance)
      .Field("maxVolume", &SirenSound::maxVolume)
      .Field("basePitch", &SirenSound::basePitch)
      .Field("pitchRise", &SirenSound::pitchRise);
}

}  // namespace Velkaro
