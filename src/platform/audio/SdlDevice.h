#pragma once
// The sound-card output: an SDL audio device in float stereo at the mix rate, whose callback pulls
// the mixer. Only this folder sees SDL.
#include <memory>
#include <string>

#include "platform/audio/AudioDevice.h"

namespace platform::audio {

/// Opens the system's default sound device for `mixer`; returns nullptr and sets `error` when SDL has no
/// usable audio driver or device.
std::unique_ptr<AudioDevice> OpenSdlDevice(Mixer& mixer, std::string& error);

}  // namespace platform::audio
