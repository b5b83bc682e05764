#pragma once
// The run's one-shot sounds (hits, rams, pickups, deaths) on the scene's one RunSounds source, under the
// music: a sound is quieter the farther from the main camera it happens and is not played beyond
// `hearingRange`; none starts while the game is paused, and those under way hold with the pause and
// slow down with the slow motion, because the source's pitch follows the time scale. Volume follows the
// sound switch (the listener volume) like every other effect. Sound draws nothing from the game's random
// generator, so seeded runs play the same with or without it.
#include "engine/audio/AudioSystem.h"
#include "engine/base/Math.h"
#include "engine/core/Component.h"

namespace Velkaro {

class RunSounds : public platform::Component {
public:
  float hearingRange = 60;                ///< units from the main camera past which nothing is heard
  platform::Vec2 pitchRange{0.94f, 1.06f};  ///< spread of the pitch from one sound to the next

  /// Keeps the source's pitch at the last sound's pitch times the time scale.
  void OnFrame() override;

  /// Plays `clip` once at `loudness` (0..1) for a sound at `at`; nothing without a clip, while
  /// paused, or beyond hearing.
  void Play(const platform::audio::ClipAsset& clip, float loudness, platform::Vec3 at);

  static void Register();

private:
  float pitch_ = 1;   // the last sound's, before the time scale
  float spread_ = 0;  // where in pitchRange the last sound fell, 0..1
};

/// Plays on the scene's RunSounds, when the scene has one (fixture scenes may not).
void PlayRunSound(const platform::audio::ClipAsset& clip, float loudness, platform::Vec3 at);

}  // namespace Velkaro
