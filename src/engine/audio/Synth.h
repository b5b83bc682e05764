#pragma once
// Small, deterministic sound synthesis for the clips the game generates: band-limited
// oscillators, envelopes, seeded noise, and helpers that add notes into a mono sample buffer.
#include <cstdint>
#include <vector>

namespace platform::audio::synth {

/// Oscillator shapes. Square and Pulse25 are band-limited so high notes do not alias into hiss.
enum class Wave { Sine, Triangle, Square, Pulse25, Saw };

/// Attack-decay-sustain-release; times in seconds, sustain a level 0..1.
struct Envelope {
  float attack = 0.005f;
  float decay = 0.05f;
  float sustain = 0.7f;
  float release = 0.05f;
};

/// One tone added into a buffer.
struct Note {
  double start = 0;     ///< seconds from the buffer's start
  double held = 0.1;    ///< seconds until release begins
  double hz = 440;      ///< frequency at the start, in Hz
  double endHz = 0;     ///< frequency at the end of the release (exponential glide); 0: no glide
  Wave wave = Wave::Square;
  float gain = 0.5f;    ///< peak amplitude
  Envelope envelope = {};
  double vibratoHz = 0;     ///< vibrato rate in Hz; 0: none
  double vibratoDepth = 0;  ///< vibrato depth in semitones
};

/// A burst of noise added into a buffer.
struct NoiseBurst {
  double start = 0;  ///< seconds from the buffer's start
  double held = 0.05;
  float gain = 0.5f;
  Envelope envelope = {};
  int holdFrames = 1;      ///< frames each random value is held: 1 is white, more is darker and grittier
  bool highPass = false;   ///< thins the noise to a hiss (hi-hats, air)
  uint32_t seed = 1;
};

/// Frequency of a MIDI note number in Hz (69 is A4, 440 Hz).
double NoteHz(int midiNote);
/// One sample of `wave` at `phase` (cycles, 0..1), advancing `step` cycles per frame; -1..1.
float Oscillator(Wave wave, double phase, double step);
/// Envelope level 0..1 at `t` seconds after the note starts, for a note released after `held` seconds.
float EnvelopeLevel(const Envelope& envelope, double t, double held);

/// Adds `note` into `mono` (at the mix rate). With `wrap`, samples past the end continue at the start,
/// so a looping clip has no seam; otherwise they are dropped.
void AddNote(std::vector<float>& mono, const Note& note, bool wrap);
/// Adds `burst` into `mono`, like AddNote.
void AddNoise(std::vector<float>& mono, const NoiseBurst& burst, bool wrap);
/// Scales `samples` so their largest magnitude is `peak` (silence stays silent).
void Normalise(std::vector<float>& samples, float peak);
/// Frames in `seconds` at the mix rate, rounded up.
int64_t FramesOf(double seconds);
/// A silent buffer `seconds` long at the mix rate.
std::vector<float> Silence(double seconds);

}  // namespace platform::audio::synth
