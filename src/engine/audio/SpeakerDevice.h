#pragma once
// The sound-card output, one per platform: an SDL audio device on the desktop (SdlDevice.cpp), Web
// Audio in the browser (web/WebAudioDevice.cpp). Both play float stereo at the mix rate and pull the
// mixer as the output needs samples.
#include <memory>
#include <string>

#include "engine/audio/AudioDevice.h"

namespace platform::audio {

/// Opens the system's default sound output for `mixer`; returns nullptr and sets `error` when there is
/// no usable audio driver or device.
std::unique_ptr<AudioDevice> OpenSpeakerDevice(Mixer& mixer, std::string& error);

}  // namespace platform::audio
