/*
 * Opens the output the mixer plays through: the speaker device when one is requested and opens,
 * otherwise the silent one, so the caller holds a device either way.
 */
#include "engine/audio/AudioDevice.h"

#include "engine/audio/SpeakerDevice.h"
#include "engine/audio/SilentDevice.h"
#include "engine/base/Log.h"

namespace platform::audio {

std::unique_ptr<AudioDevice> OpenAudioDevice(Mixer& mixer, AudioOutput output) {
  if (output == AudioOutput::Speakers) {
    std::string error;
    if (auto device = OpenSpeakerDevice(mixer, error)) {
      log::Info("audio: playing through " + device->Describe());
      return device;
    }
    log::Warn("audio: no sound device (" + error + "); the game runs silent");
  }
  // Reached by a Silent request as well as by a failed open; only the failure leaves a warning.
  return std::make_unique<SilentDevice>();
}

}  // namespace platform::audio
