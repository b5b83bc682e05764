#pragma once
// The output of headless runs: opens nothing and pulls nothing.
#include "engine/audio/AudioDevice.h"

namespace platform::audio {

/// Pulls nothing from the mixer; voices stay where they are unless the caller mixes itself.
class SilentDevice final : public AudioDevice {
public:
  std::string Describe() const override { return "silent"; }
  bool IsSilent() const override { return true; }
};

}  // namespace platform::audio
