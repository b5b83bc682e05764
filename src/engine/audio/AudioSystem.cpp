/*
 * Builds the clip library, mixer and output, and keeps the live systems as a stack: `current` is
 * the top, each system remembers the one beneath it, and clip names in assets resolve through the
 * top.
 */
#include "engine/audio/AudioSystem.h"

#include <cassert>

namespace platform::audio {
namespace {

AudioSystem* current = nullptr;
uint64_t nextSerial = 1;

// The loader holds a bare pointer, so the destructor has to pass it to the previous system, or
// clear it, before `clips_` is destroyed.
void ResolveClipsThrough(AudioSystem* system) {
  if (!system) {
    AssetStore<const Clip>::SetLoader({});
    return;
  }
  AssetStore<const Clip>::SetLoader([system](std::string_view name) { return system->clips().Find(name); });
}

}  // namespace

AudioSystem::AudioSystem(Settings settings) : serial_(nextSerial++), previous_(current) {
  clips_.AddGameSounds();
  if (!settings.soundsFolder.empty()) clips_.LoadFolder(settings.soundsFolder);
  device_ = OpenAudioDevice(mixer_, settings.output);
  // Asked of the opened device, not of the settings, because a Speakers request can still end in a
  // silent one.
  mixer_.SetHeard(!device_->IsSilent());
  current = this;
  ResolveClipsThrough(this);
}

AudioSystem::~AudioSystem() {
  assert(current == this && "audio systems end in the reverse order of their making");
  current = previous_;
  ResolveClipsThrough(current);
}

AudioSystem* AudioSystem::Current() { return current; }

void SetListenerVolume(float volume) {
  if (current) current->mixer().SetListenerVolume(volume);
}

float ListenerVolume() { return current ? current->mixer().ListenerVolume() : 1.0f; }

void SuspendOutput(bool suspended) {
  if (current) current->device().SetSuspended(suspended);
}

}  // namespace platform::audio
