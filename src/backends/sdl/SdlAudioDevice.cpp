#include "engine/audio/SpeakerDevice.h"

#include <SDL.h>

#include "engine/audio/Mixer.h"

namespace platform::audio {
namespace {

// Frames per callback: about 23 ms at the mix rate, short enough for a crash to sound on the hit.
constexpr Uint16 kBufferFrames = 1024;

void PullMixer(void* userdata, Uint8* stream, int bytes) {
  static_cast<Mixer*>(userdata)->Mix(reinterpret_cast<float*>(stream),
                                     bytes / static_cast<int>(2 * sizeof(float)));
}

class SdlDevice final : public AudioDevice {
public:
  SdlDevice(SDL_AudioDeviceID device, std::string driver) : device_(device), driver_(std::move(driver)) {}
  ~SdlDevice() override {
    SDL_CloseAudioDevice(device_);  // waits for a running callback, so the mixer is free afterwards
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
  }
  SdlDevice(const SdlDevice&) = delete;
  SdlDevice& operator=(const SdlDevice&) = delete;

  std::string Describe() const override { return "SDL " + driver_; }
  bool IsSilent() const override { return false; }
  // Paused, the device plays silence and calls no callback, so the mixer's voices hold their place.
  void SetSuspended(bool suspended) override { SDL_PauseAudioDevice(device_, suspended ? 1 : 0); }
  bool Suspended() const override { return SDL_GetAudioDeviceStatus(device_) == SDL_AUDIO_PAUSED; }

private:
  SDL_AudioDeviceID device_;
  std::string driver_;
};

}  // namespace

std::unique_ptr<AudioDevice> OpenSpeakerDevice(Mixer& mixer, std::string& error) {
  if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
    error = SDL_GetError();
    return nullptr;
  }
  SDL_AudioSpec wanted{};
  wanted.freq = kMixRate;
  wanted.format = AUDIO_F32SYS;
  wanted.channels = 2;
  wanted.samples = kBufferFrames;
  wanted.callback = PullMixer;
  wanted.userdata = &mixer;
  // No allowed changes: SDL converts to whatever the hardware wants, so the callback always sees our format.
  const SDL_AudioDeviceID device = SDL_OpenAudioDevice(nullptr, 0, &wanted, nullptr, 0);
  if (device == 0) {
    error = SDL_GetError();
    SDL_QuitSubSystem(SDL_INIT_AUDIO);
    return nullptr;
  }
  const char* driver = SDL_GetCurrentAudioDriver();
  SDL_PauseAudioDevice(device, 0);
  return std::make_unique<SdlDevice>(device, driver ? driver : "audio");
}

}  // namespace platform::audio
