/*
 * Connects a scene component to one source in the current system's mixer. OnCreated makes the
 * source and pushes the scene fields into it, and OnDestroyed removes it. Setters store the value
 * in the component first and then forward it, so settings survive without a mixer. Calls to the
 * mixer after creation go through LiveMixer, which yields null when the source's own system is no
 * longer current.
 */
#include "engine/audio/SoundSource.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/core/World.h"

namespace platform::audio {

void RegisterAudioTypes() {
  types()
      .Add<SoundSource>("SoundSource")
      .Field("clip", &SoundSource::clip_)
      .Field("volume", &SoundSource::volume_)
      .Field("pitch", &SoundSource::pitch_)
      .Field("loop", &SoundSource::loop_)
      .Field("playWhenEnabled", &SoundSource::playWhenEnabled_)
      .Field("ignoreListenerVolume", &SoundSource::ignoreListenerVolume_)
      .Op("Play", &SoundSource::Play)
      .Op("Stop", &SoundSource::Stop);
}

void SoundSource::OnCreated() {
  AudioSystem* system = AudioSystem::Current();
  // Without a system the handle stays empty, so LiveMixer returns null from then on and the
  // component only stores its settings.
  if (!system) return;
  Mixer& mixer = system->mixer();
  handle_ = mixer.CreateSource();
  systemSerial_ = system->serial();
  // A name that resolves to no clip is logged, but the source is still set up and can be given a
  // clip later.
  if (!clip_.name().empty() && !clip_) {
    object().world().LogOnce("audio: " + object().path() + ": SoundSource has no clip named \"" + clip_.name() +
                             "\" (generated sounds or assets/sounds/<name>.wav)");
  }
  mixer.SetClip(handle_, clip_.shared());
  // Scene data set the fields without the setters' clamping; pass them through it once.
  SetVolume(volume_);
  // The clamped value is also written back to the field: a scene pitch of 5 reads as 3 afterwards.
  SetPitch(pitch_);
  SetLoop(loop_);
  SetIgnoreListenerVolume(ignoreListenerVolume_);
}

void SoundSource::OnEnabled() {
  if (playWhenEnabled_) Play();
}

void SoundSource::OnDisabled() { Stop(); }

void SoundSource::OnDestroyed() {
  if (Mixer* mixer = LiveMixer()) mixer->DestroySource(handle_);
  handle_ = {};
}

void SoundSource::Play() {
  if (!isRunning()) return;
  if (Mixer* mixer = LiveMixer()) mixer->Play(handle_);
}

void SoundSource::Stop() {
  if (Mixer* mixer = LiveMixer()) mixer->Stop(handle_);
}

bool SoundSource::IsPlaying() const {
  const Mixer* mixer = LiveMixer();
  return mixer && mixer->IsPlaying(handle_);
}

void SoundSource::PlayOnce(ClipRef clip, float volumeScale) {
  if (!isRunning()) return;
  if (Mixer* mixer = LiveMixer()) mixer->PlayOnce(handle_, std::move(clip), volumeScale);
}

void SoundSource::SetClip(ClipRef clip) {
  // The asset takes a copy of `clip` because the original is moved into the mixer next.
  clip_ = ClipAsset(clip);
  if (Mixer* mixer = LiveMixer()) mixer->SetClip(handle_, std::move(clip));
}

void SoundSource::SetVolume(float volume) {
  volume_ = Mixer::ClampVolume(volume);
  if (Mixer* mixer = LiveMixer()) mixer->SetVolume(handle_, volume_);
}

void SoundSource::SetPitch(float pitch) {
  pitch_ = Mixer::ClampPitch(pitch);
  if (Mixer* mixer = LiveMixer()) mixer->SetPitch(handle_, pitch_);
}

void SoundSource::SetLoop(bool loop) {
  loop_ = loop;
  if (Mixer* mixer = LiveMixer()) mixer->SetLoop(handle_, loop_);
}

void SoundSource::SetIgnoreListenerVolume(bool ignore) {
  ignoreListenerVolume_ = ignore;
  if (Mixer* mixer = LiveMixer()) mixer->SetIgnoreListenerVolume(handle_, ignoreListenerVolume_);
}

Mixer* SoundSource::LiveMixer() const {
  AudioSystem* system = AudioSystem::Current();
  // The serial must match because handles repeat between mixers: the first source of each is slot
  // 0, generation 1, so an old handle could otherwise control a stranger's source in a new system.
  if (!system || system->serial() != systemSerial_ || handle_.IsEmpty()) return nullptr;
  return &system->mixer();
}

}  // namespace platform::audio
