#pragma once
// A one-shot sound with a random pitch, at start or on a button click, on a shared source found by
// tag or on this object's own source. The pitch follows the time scale, so a paused game is silent.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"

#include <string>

namespace Velkaro {

class VKPlaySound : public platform::Component {
public:
  /// Clip played by PlayCurrentSound.
  platform::audio::ClipAsset sound;
  /// Tag of the shared source; empty: this object's own source.
  std::string soundSourceTag = "Sound";
  /// Play once at first activation.
  bool playOnStart = true;
  /// Play on every click of the button on this object.
  bool playOnClick = false;
  /// Lower and upper bound of the random pitch, both included.
  platform::Vec2 pitchRange{0.9f, 1.1f};

  void OnStarted() override;

  /// Plays `sound` once over whatever the source plays.
  void PlayCurrentSound();
  /// Plays `clip` the same way.
  void PlaySound(const platform::audio::ClipAsset& clip);

  static void Register();
};

}  // namespace Velkaro
