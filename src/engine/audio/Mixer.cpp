/*
 * Keeps sources in a slot table and sums their voices into a stereo buffer. A handle pairs a slot
 * index with the generation it was issued for, so Find can turn away handles to destroyed sources.
 * Per-source setters go through ChangeSource and getters through ReadSource, which lock mutex_ and
 * look the handle up. Play and PlayOnce prepare the clip before locking, start a voice under the
 * lock and report it after unlocking. Mix renders under the same lock, then limits the sum.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>
#include <optional>
#include <span>

#include "engine/audio/Limiter.h"

namespace platform::audio {

float Mixer::ClampPitch(float pitch) {
  // NaN is tested first because std::clamp would hand it back. A pitch of 0.005 becomes 0.01, 5
  // becomes 3, and -1 becomes exactly 0, the value Mix tests for.
  if (std::isnan(pitch) || pitch <= 0.0f) return 0.0f;
  return std::clamp(pitch, kMinPitch, kMaxPitch);
}

// Setters take values from scene data and game code; a NaN must not reach the render loop.
float Mixer::ClampVolume(float volume) { return std::isnan(volume) ? 0.0f : std::clamp(volume, 0.0f, 1.0f); }

template <typename Change>
void Mixer::ChangeSource(SourceHandle handle, Change change) {
  // The mutex is not recursive, so `change` must not call a method that locks it again.
  std::lock_guard lock(mutex_);
  if (Source* source = Find(handle)) change(*source);
}

template <typename Result, typename Read>
Result Mixer::ReadSource(SourceHandle handle, Result fallback, Read read) const {
  std::lock_guard lock(mutex_);
  const Source* source = Find(handle);
  return source ? read(*source) : fallback;
}

SourceHandle Mixer::CreateSource() {
  std::lock_guard lock(mutex_);
  uint32_t index;
  if (freeSlots_.empty()) {
    index = static_cast<uint32_t>(sources_.size());
    sources_.emplace_back();
  } else {
    index = freeSlots_.back();
    freeSlots_.pop_back();
  }
  Source& source = sources_[index];
  // A reused slot keeps the generation DestroySource raised, so handles to its former source stay
  // stale while everything else returns to defaults.
  const uint32_t generation = source.generation;
  source = Source{};
  source.generation = generation;
  source.alive = true;
  return {index, generation};
}

void Mixer::DestroySource(SourceHandle handle) {
  std::lock_guard lock(mutex_);
  Source* source = Find(handle);
  if (!source) return;
  // Raising the generation makes every copy of the handle stale at once; 4294967295 wraps to 0 and
  // is stored as 1.
  const uint32_t next = source->generation + 1;
  *source = Source{};
  source->generation = next == 0 ? 1 : next;  // 0 is reserved for the empty handle
  freeSlots_.push_back(handle.index);
}

bool Mixer::IsValid(SourceHandle handle) const {
  return ReadSource(handle, false, [](const Source&) { return true; });
}

void Mixer::SetClip(SourceHandle handle, ClipRef clip) {
  ChangeSource(handle, [&](Source& source) { source.clip = std::move(clip); });
}

ClipRef Mixer::AssignedClip(SourceHandle handle) const {
  return ReadSource(handle, ClipRef{}, [](const Source& source) { return source.clip; });
}

void Mixer::SetVolume(SourceHandle handle, float volume) {
  ChangeSource(handle, [&](Source& source) { source.volume = ClampVolume(volume); });
}

float Mixer::Volume(SourceHandle handle) const {
  return ReadSource(handle, 0.0f, [](const Source& source) { return source.volume; });
}

void Mixer::SetPitch(SourceHandle handle, float pitch) {
  ChangeSource(handle, [&](Source& source) { source.pitch = ClampPitch(pitch); });
}

float Mixer::Pitch(SourceHandle handle) const {
  return ReadSource(handle, 0.0f, [](const Source& source) { return source.pitch; });
}

void Mixer::SetLoop(SourceHandle handle, bool loop) {
  ChangeSource(handle, [&](Source& source) { source.loop = loop; });
}

bool Mixer::Loop(SourceHandle handle) const {
  return ReadSource(handle, false, [](const Source& source) { return source.loop; });
}

void Mixer::SetIgnoreListenerVolume(SourceHandle handle, bool ignore) {
  ChangeSource(handle, [&](Source& source) { source.ignoreListener = ignore; });
}

bool Mixer::IgnoresListenerVolume(SourceHandle handle) const {
  return ReadSource(handle, false, [](const Source& source) { return source.ignoreListener; });
}

void Mixer::SetHeard(bool heard) { heard_ = heard; }

void Mixer::PrepareToHear(const ClipRef& clip) const {
  // Runs without mutex_ held, so making the samples does not keep Mix waiting.
  if (clip && heard_) clip->Prepare();
}

void Mixer::Play(SourceHandle handle) {
  PrepareToHear(AssignedClip(handle));
  std::optional<PlayStarted> started;
  ChangeSource(handle, [&](Source& source) {
    // The lock was released after AssignedClip, so the clip may have been changed or cleared
    // since.
    if (!source.clip) return;
    StartVoice(source.voices[0], source.clip, 1.0f);
    started = Started(handle, source, *source.clip, 1.0f, source.loop);
  });
  if (started) Report(*started);
}

void Mixer::Stop(SourceHandle handle) {
  ChangeSource(handle, [](Source& source) {
    for (Voice& voice : source.voices) voice = Voice{};
  });
}

bool Mixer::IsPlaying(SourceHandle handle) const {
  return ReadSource(handle, false, [](const Source& source) {
    return std::any_of(source.voices.begin(), source.voices.end(), [](const Voice& voice) { return voice.active; });
  });
}

void Mixer::PlayOnce(SourceHandle handle, ClipRef clip, float volumeScale) {
  if (!clip) return;
  PrepareToHear(clip);
  std::optional<PlayStarted> started;
  ChangeSource(handle, [&](Source& source) {
    // The report is built first because the next line moves `clip` away.
    started = Started(handle, source, *clip, ClampVolume(volumeScale), false);
    StartVoice(PickOnceVoice(source), std::move(clip), ClampVolume(volumeScale));
  });
  if (started) Report(*started);
}

void Mixer::SetPlayListener(std::function<void(const PlayStarted&)> listener) {
  std::lock_guard lock(listenerMutex_);
  playListener_ = std::move(listener);
}

PlayStarted Mixer::Started(SourceHandle handle, const Source& source, const Clip& clip, float volumeScale,
                           bool loop) const {
  // Reads listenerVolume_, hence the need for the lock. Volume 0.5, scale 0.5 and listener 0.8
  // give a gain of 0.2.
  float listener = source.ignoreListener ? 1.0f : listenerVolume_;
  return {handle, clip.Name(), source.volume * volumeScale * listener, source.pitch, loop};
}

void Mixer::Report(const PlayStarted& started) {
  std::function<void(const PlayStarted&)> listener;
  {
    std::lock_guard lock(listenerMutex_);
    // Calling a copy after unlocking lets the listener itself call SetPlayListener without a
    // deadlock.
    listener = playListener_;
  }
  if (listener) listener(started);
}

void Mixer::SetListenerVolume(float volume) {
  std::lock_guard lock(mutex_);
  listenerVolume_ = ClampVolume(volume);
}

float Mixer::ListenerVolume() const {
  std::lock_guard lock(mutex_);
  return listenerVolume_;
}

void Mixer::Mix(float* stereoOut, int frames) {
  if (frames <= 0) return;
  std::fill(stereoOut, stereoOut + 2 * static_cast<size_t>(frames), 0.0f);
  {
    std::lock_guard lock(mutex_);
    for (Source& source : sources_) {
      // Skipped voices keep their positions, so they resume where they were once the pitch rises
      // above 0.
      if (!source.alive || source.pitch == 0.0f) continue;
      const float gain = source.volume * (source.ignoreListener ? 1.0f : listenerVolume_);
      for (size_t i = 0; i < source.voices.size(); ++i) {
        Voice& voice = source.voices[i];
        if (voice.active) RenderVoice(voice, i == 0 && source.loop, source.pitch, gain, stereoOut, frames);
      }
    }
  }
  // Limiting waits until all voices are summed; it touches just the caller's buffer, so the lock
  // is already released.
  for (size_t i = 0; i < 2 * static_cast<size_t>(frames); ++i) stereoOut[i] = SoftLimit(stereoOut[i]);
}

Mixer::Source* Mixer::Find(SourceHandle handle) {
  return const_cast<Source*>(static_cast<const Mixer*>(this)->Find(handle));
}

const Mixer::Source* Mixer::Find(SourceHandle handle) const {
  // Callers must hold mutex_ and drop the pointer before releasing it, since CreateSource can
  // reallocate sources_.
  if (handle.IsEmpty() || handle.index >= sources_.size()) return nullptr;
  const Source& source = sources_[handle.index];
  return source.alive && source.generation == handle.generation ? &source : nullptr;
}

Mixer::Voice& Mixer::PickOnceVoice(Source& source) {
  auto first = source.voices.begin() + 1;
  auto idle = std::find_if(first, source.voices.end(), [](const Voice& voice) { return !voice.active; });
  // With all seven play-once voices busy, the one started earliest is overwritten; voice 0 is
  // never taken.
  if (idle != source.voices.end()) return *idle;
  return *std::min_element(first, source.voices.end(),
                           [](const Voice& a, const Voice& b) { return a.order < b.order; });
}

void Mixer::StartVoice(Voice& voice, ClipRef clip, float volumeScale) {
  voice.clip = std::move(clip);
  voice.position = 0;
  voice.volumeScale = volumeScale;
  voice.order = nextOrder_++;
  // An empty clip never becomes active, which keeps RenderVoice from wrapping by a length of 0,
  // where fmod gives NaN.
  voice.active = voice.clip->Frames() > 0;
}

void Mixer::RenderVoice(Voice& voice, bool loop, float pitch, float gain, float* stereoOut, int frames) {
  // A finished voice keeps its clip until the main thread reuses the slot, so a clip's memory is
  // never released on the audio thread.
  const Clip& clip = *voice.clip;
  const std::span<const float> samples = clip.Samples();
  const int channels = clip.Channels();
  const int64_t length = clip.Frames();
  const auto end = static_cast<double>(length);
  const float voiceGain = gain * voice.volumeScale;
  for (int frame = 0; frame < frames; ++frame) {
    if (voice.position >= end) {
      if (!loop) break;
      // Keeping the overshoot holds the loop in time: in a 100-frame clip, 99.5 plus pitch 3 is
      // 102.5, which wraps to 2.5.
      voice.position = std::fmod(voice.position, end);
    }
    const auto index = static_cast<int64_t>(voice.position);
    const auto fraction = static_cast<float>(voice.position - static_cast<double>(index));
    // The last frame blends towards the first when looping and towards silence otherwise, so no
    // read goes past the samples.
    const int64_t next = index + 1 < length ? index + 1 : (loop ? 0 : -1);
    for (int channel = 0; channel < 2; ++channel) {
      const int offset = channels == 2 ? channel : 0;
      const float a = samples[static_cast<size_t>(index * channels + offset)];
      const float b = next >= 0 ? samples[static_cast<size_t>(next * channels + offset)] : 0.0f;
      // With a = 0.4, b = 0.8 and fraction 0.25 the sample is 0.5 before gain. It is added because
      // other voices share the buffer.
      stereoOut[2 * frame + channel] += (a + (b - a) * fraction) * voiceGain;
    }
    voice.position += pitch;
  }
  // A looping voice may leave here past its end and wrap on the next call; if looping is switched
  // off in between, that call ends it.
  if (!loop && voice.position >= end) voice.active = false;
}

}  // namespace platform::audio
