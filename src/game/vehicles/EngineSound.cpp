/*
 * Each frame takes the player's car from the controller, measures its speed from the change in
 * position, and sets the pitch of the SoundSource on this object before starting it if needed.
 */
#include "game/vehicles/EngineSound.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/flow/GameController.h"
#include "game/vehicles/Car.h"

#include <algorithm>

namespace Velkaro {

void EngineSound::OnFrame() {
  auto* source = object().Get<platform::audio::SoundSource>();
  if (!source) return;
  GameController* controller = GameController::_instance.get();
  Car* player = controller && controller->gameStarted ? controller->playerObject.get() : nullptr;
  if (!player) {
    // Forgetting the position keeps the next run from measuring a jump between two unrelated
    // places as speed.
    lastPosition_.reset();
    if (source->IsPlaying()) source->Stop();
    return;
  }
  platform::Vec3 position = player->transform().position();
  float delta = platform::GetClock().frameDelta();
  // A paused frame moves nothing and says nothing about the speed: the last measure stands.
  if (lastPosition_ && delta > 0) speed_ = glm::length(position - *lastPosition_) / delta;
  lastPosition_ = position;
  // With the default fields, 10 units per second give 0.6 + 0.05 * 10 = 1.1, and the cap of 2.2 is
  // reached at 32.
  float pitch = std::min(idlePitch + pitchPerSpeed * speed_, maxPitch);
  source->SetPitch(pitch * platform::GetClock().scale());
  if (!source->IsPlaying()) source->Play();
}

void EngineSound::Register() {
  platform::types()
      .Add<EngineSound>("EngineSound")
      .Field("idlePitch", &EngineSound::idlePitch)
      .Field("pitchPerSpeed", &EngineSound::pitchPerSpeed)
      .Field("maxPitch", &EngineSound::maxPitch);
}

}  // namespace Velkaro
