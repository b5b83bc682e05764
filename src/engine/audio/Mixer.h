#pragma once
// Audio sources, the listener and the software mixer that renders them to interleaved stereo.
//
// Sources are changed on the main thread and rendered by Mix on the audio device's thread; one mutex
// guards all state. Setters hold it for a few instructions, Mix for one buffer's render.
#include <array>
#include <cstdint>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

#include "engine/audio/Clip.h"
#include "engine/audio/SourceHandle.h"

namespace platform::audio {

/// What one Play or PlayOnce started, as the play listener hears of it.
struct PlayStarted {
  SourceHandle source;
  std::string clip;  ///< the clip's name
  float gain = 0;    ///< as heard when it starts: source volume × volume scale × listener volume (unless ignored)
  float pitch = 0;   ///< the source's pitch then; 0 holds the voice silent
  bool loop = false; ///< the assigned clip, started by Play on a looping source
};

class Mixer {
public:
  /// Voices per source: one for the assigned clip (Play) and the rest for overlapping PlayOnce calls;
  /// past that, the oldest play-once voice is cut off.
  static constexpr int kVoicesPerSource = 8;
  /// Lowest pitch that still plays; a pitch of 0 or less holds the source's voices silent where they are.
  static constexpr float kMinPitch = 0.01f;
  /// Highest pitch (three times the clip's speed).
  static constexpr float kMaxPitch = 3.0f;

  /// The pitch SetPitch keeps for `pitch`: 0 for zero, negative or NaN, else kMinPitch..kMaxPitch.
  static float ClampPitch(float pitch);
  /// The volume the setters keep for `volume`: 0..1, NaN as 0.
  static float ClampVolume(float volume);

  /// Adds a source with volume 1, pitch 1, no clip, no loop, following the listener volume.
  SourceHandle CreateSource();
  /// Silences and removes the source; its handle and every copy of it read as stale from now on.
  void DestroySource(SourceHandle source);
  /// True while `source` names a live source.
  bool IsValid(SourceHandle source) const;

  /// Assigns the clip that Play starts (nullptr clears it); a voice already playing keeps its clip.
  void SetClip(SourceHandle source, ClipRef clip);
  /// The assigned clip, or nullptr.
  ClipRef AssignedClip(SourceHandle source) const;
  /// Source volume, clamped to 0..1; applies at once to every voice of the source.
  void SetVolume(SourceHandle source, float volume);
  float Volume(SourceHandle source) const;
  /// Playback speed factor, clamped to kMinPitch..kMaxPitch (0 or less: held silent); applies at once to
  /// every voice of the source, by resampling, so it also shifts the pitch.
  void SetPitch(SourceHandle source, float pitch);
  float Pitch(SourceHandle source) const;
  /// Whether Play's voice wraps to the start at the clip's end; play-once voices never loop.
  void SetLoop(SourceHandle source, bool loop);
  bool Loop(SourceHandle source) const;
  /// Whether the source plays at its own volume regardless of the listener volume (the music does).
  void SetIgnoreListenerVolume(SourceHandle source, bool ignore);
  bool IgnoresListenerVolume(SourceHandle source) const;

  /// Starts the assigned clip from its beginning, restarting it if it already plays; no clip: nothing.
  void Play(SourceHandle source);
  /// Stops every voice of the source, the assigned clip and all play-once voices.
  void Stop(SourceHandle source);
  /// True while any voice of the source still has samples to play (a held voice counts).
  bool IsPlaying(SourceHandle source) const;
  /// Plays `clip` once on top of whatever the source already plays, at the source's volume times
  /// `volumeScale` (clamped to 0..1).
  void PlayOnce(SourceHandle source, ClipRef clip, float volumeScale = 1.0f);

  /// Called on the caller's thread, outside the mixer's lock, for each voice Play or PlayOnce starts: a
  /// record of what was played, for tests and diagnostics. An empty function removes it.
  void SetPlayListener(std::function<void(const PlayStarted&)> listener);

  /// Whether an output pulls this mixer (the default). A heard mixer makes a generated clip's samples
  /// when it starts playing, on the caller's thread; an unheard one leaves them to the first Mix, so a
  /// headless run never makes them. Set before the first Play.
  void SetHeard(bool heard);

  /// Master volume, clamped to 0..1, applied to every source that does not ignore it.
  void SetListenerVolume(float volume);
  float ListenerVolume() const;

  /// Renders `frames` frames of interleaved stereo (left, right) into `stereoOut`, overwriting it, and
  /// advances every playing voice. Samples end inside [-1, 1]. Safe from the audio thread.
  void Mix(float* stereoOut, int frames);

private:
  struct Voice {
    ClipRef clip;
    double position = 0;  // frames into the clip, fractional while resampling
    float volumeScale = 1;
    uint64_t order = 0;  // start order; the smallest play-once order is stolen first
    bool active = false;
  };
  struct Source {
    uint32_t generation = 1;
    bool alive = false;
    ClipRef clip;
    float volume = 1;
    float pitch = 1;
    bool loop = false;
    bool ignoreListener = false;
    std::array<Voice, kVoicesPerSource> voices;  // [0] plays the assigned clip
  };

  Source* Find(SourceHandle source);
  const Source* Find(SourceHandle source) const;
  // Locks, finds the live source and applies `change`; a stale handle changes nothing.
  template <typename Change>
  void ChangeSource(SourceHandle source, Change change);
  // Locks and returns `read` of the live source, or `fallback` for a stale handle.
  template <typename Result, typename Read>
  Result ReadSource(SourceHandle source, Result fallback, Read read) const;
  Voice& PickOnceVoice(Source& source);
  void StartVoice(Voice& voice, ClipRef clip, float volumeScale);
  void PrepareToHear(const ClipRef& clip) const;
  // The report of a voice just started on `source` at `volumeScale`; call under the lock.
  PlayStarted Started(SourceHandle handle, const Source& source, const Clip& clip, float volumeScale, bool loop) const;
  void Report(const PlayStarted& started);
  static void RenderVoice(Voice& voice, bool loop, float pitch, float gain, float* stereoOut, int frames);

  mutable std::mutex mutex_;
  std::vector<Source> sources_;
  std::vector<uint32_t> freeSlots_;
  float listenerVolume_ = 1;
  uint64_t nextOrder_ = 1;
  bool heard_ = true;
  std::mutex listenerMutex_;  // apart from mutex_: the listener runs unlocked and may call the mixer
  std::function<void(const PlayStarted&)> playListener_;
};

}  // namespace platform::audio
