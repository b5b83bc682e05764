#pragma once
// A scene object's audio source: plays its clip, and one-shot clips on top, at its own volume and
// pitch through the current audio system's mixer.
#include <cstdint>

#include "engine/audio/AudioSystem.h"
#include "engine/audio/SourceHandle.h"
#include "engine/core/Component.h"

namespace platform::audio {

/// Scene fields: "clip", "volume", "pitch", "loop", "playWhenEnabled", "ignoreListenerVolume";
/// operations "Play" and "Stop". A disabled source, or one without a current audio system, keeps its
/// settings and plays nothing.
class SoundSource : public Component {
public:
  void OnCreated() override;
  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  /// Starts the assigned clip from its beginning (restarting it); nothing while disabled.
  void Play();
  /// Stops the assigned clip and every one-shot playing on this source.
  void Stop();
  /// True while anything plays on this source.
  bool IsPlaying() const;
  /// Plays `clip` once over whatever this source plays, at volume × `volumeScale` (0..1); nothing
  /// while disabled.
  void PlayOnce(ClipRef clip, float volumeScale = 1.0f);

  /// The clip Play starts; takes effect at the next Play.
  void SetClip(ClipRef clip);
  ClipRef clip() const { return clip_.shared(); }
  /// 0..1.
  void SetVolume(float volume);
  float volume() const { return volume_; }
  /// Speed and pitch factor, 0.01..3; 0 holds playback silent (a paused game's pitch × time scale).
  void SetPitch(float pitch);
  float pitch() const { return pitch_; }
  /// Whether the assigned clip starts over at its end.
  void SetLoop(bool loop);
  bool loop() const { return loop_; }
  /// Whether this source plays at its own volume whatever the listener volume (the music).
  void SetIgnoreListenerVolume(bool ignore);
  bool ignoreListenerVolume() const { return ignoreListenerVolume_; }

private:
  friend void RegisterAudioTypes();

  // The mixer of the audio system this source was made in, or null once that system is gone.
  Mixer* LiveMixer() const;

  ClipAsset clip_;
  float volume_ = 1;
  float pitch_ = 1;
  bool loop_ = false;
  bool playWhenEnabled_ = false;
  bool ignoreListenerVolume_ = false;
  SourceHandle handle_;
  uint64_t systemSerial_ = 0;
};

/// Registers the audio components and their scene fields; call once before scenes load.
void RegisterAudioTypes();

}  // namespace platform::audio
