/*
 * Plays a run's one-shot sounds through one source, fainter with distance from the main camera.
 * Play picks a pitch and stores it, and OnFrame reapplies it with the clock's scale, so a new
 * sound's pitch also reaches those still under way.
 */
#include "game/flow/RunSounds.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/scene/CameraComponent.h"

#include <algorithm>
#include <cmath>

namespace Velkaro {
namespace {

// Spreads successive pitches evenly over the range without touching the game's random draws.
constexpr float kGoldenFraction = 0.618034f;

}  // namespace

void RunSounds::OnFrame() {
  if (auto* source = object().Get<platform::audio::SoundSource>()) {
    source->SetPitch(pitch_ * platform::GetClock().scale());
  }
}

void RunSounds::Play(const platform::audio::ClipAsset& clip, float loudness, platform::Vec3 at) {
  float scale = platform::GetClock().scale();
  auto* source = object().Get<platform::audio::SoundSource>();
  if (!clip || !source || scale <= 0) return;
  float falloff = 1;
  if (platform::render::CameraComponent* camera = platform::render::CameraComponent::Main()) {
    float distance = glm::length(at - camera->transform().position());
    // The fade is linear: 15 units away with a range of 60 gives 0.75. A range of 0 or less turns
    // it off and avoids the division.
    falloff = hearingRange > 0 ? 1 - std::clamp(distance / hearingRange, 0.0f, 1.0f) : 1;
  }
  if (falloff <= 0) return;
  // Starting from 0, the spread runs 0.618, 0.236, 0.854; unheard sounds have returned above and
  // do not advance it.
  spread_ = std::fmod(spread_ + kGoldenFraction, 1.0f);
  pitch_ = pitchRange.x + (pitchRange.y - pitchRange.x) * spread_;
  source->SetPitch(pitch_ * scale);
  source->PlayOnce(clip.shared(), std::clamp(loudness, 0.0f, 1.0f) * falloff);
}

void PlayRunSound(const platform::audio::ClipAsset& clip, float loudness, platform::Vec3 at) {
  if (!clip) return;
  if (RunSounds* sounds = platform::GetWorld().FindFirst<RunSounds>()) sounds->Play(clip, loudness, at);
}

void RunSounds::Register() {
  platform::types()
      .Add<RunSounds>("RunSounds")
      .Field("hearingRange", &RunSounds::hearingRange)
      .Field("pitchRange", &RunSounds::pitchRange);
}

}  // namespace Velkaro
