#pragma once
// The engine's audio: the clip library, the mixer and the output device, made once at start-up and
// reached by scene components as the current audio system.
#include <cstdint>
#include <filesystem>
#include <memory>

#include "engine/audio/AudioDevice.h"
#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"
#include "engine/core/AssetRef.h"

namespace platform::audio {

/// A clip named in scene data ("soundGameOver": "gameover"), resolved through the current audio system.
using ClipAsset = AssetRef<const Clip>;

/// Owns the audio for the process. While one exists it is current (a newer one hides an older one
/// until destroyed) and clip names in scene data resolve through its library. Create it before
/// loading scenes; sources made under it go silent, safely, once it is gone.
class AudioSystem {
public:
  struct Settings {
    AudioOutput output = AudioOutput::Silent;  ///< Speakers for the game window, Silent headless
    std::filesystem::path soundsFolder = {};   ///< WAV files that join or replace generated sounds; may be empty
  };

  explicit AudioSystem(Settings settings);
  ~AudioSystem();
  AudioSystem(const AudioSystem&) = delete;
  AudioSystem& operator=(const AudioSystem&) = delete;

  /// The newest live audio system, or null when there is none (sound sources then stay silent).
  static AudioSystem* Current();

  Mixer& mixer() { return mixer_; }
  const ClipLibrary& clips() const { return clips_; }
  const AudioDevice& device() const { return *device_; }
  AudioDevice& device() { return *device_; }
  /// Different for every audio system made in the process, so a source made by an older one is told apart.
  uint64_t serial() const { return serial_; }

private:
  ClipLibrary clips_;
  Mixer mixer_;
  std::unique_ptr<AudioDevice> device_;  // after the mixer: destroyed first, so its thread stops pulling
  uint64_t serial_;
  AudioSystem* previous_;
};

/// Sets the listener volume (0..1) of the current audio system; does nothing without one.
void SetListenerVolume(float volume);
/// The current audio system's listener volume; 1 without one.
float ListenerVolume();
/// Suspends (true) or resumes the current audio system's output (AudioDevice::SetSuspended); does
/// nothing without one.
void SuspendOutput(bool suspended);

}  // namespace platform::audio
