/*
 * Renders notes and noise bursts by adding them sample by sample into a mono float buffer. AddNote
 * and AddNoise ask Place for the target index, shape a raw sample with the gain and EnvelopeLevel,
 * and add it to what is there, so overlapping sounds mix. The sums can pass 1, so Normalise
 * belongs after the last sound. Nothing is kept between calls.
 */
#include "engine/audio/Synth.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/audio/Clip.h"

namespace platform::audio::synth {
namespace {

constexpr double kTwoPi = 2.0 * std::numbers::pi;

// Polynomial band-limited step: smooths a jump of the naive waveform over one frame on either side.
double PolyBlep(double phase, double step) {
  // Just after the wrap the correction climbs from -1 to 0, just before it from 0 to +1. At phase
  // 0 a naive +1 becomes 0, the middle of the jump.
  if (phase < step) {
    const double t = phase / step;
    return t + t - t * t - 1.0;
  }
  if (phase > 1.0 - step) {
    const double t = (phase - 1.0) / step;
    return t * t + t + t + 1.0;
  }
  return 0.0;
}

double Pulse(double phase, double step, double duty) {
  double value = phase < duty ? 1.0 : -1.0;
  value += PolyBlep(phase, step);
  // The falling edge sits at `duty`; the shift moves it to phase 0, where PolyBlep expects a jump
  // (duty 0.25: phase 0.25 becomes 0).
  value -= PolyBlep(std::fmod(phase + 1.0 - duty, 1.0), step);
  return value - (2.0 * duty - 1.0);  // remove the DC offset of an uneven duty cycle
}

// Places frame `offset` of a sound starting at frame `start`; -1 when it falls outside the buffer.
int64_t Place(int64_t start, int64_t offset, int64_t size, bool wrap) {
  const int64_t index = start + offset;
  if (wrap) return index % size;
  return index < size ? index : -1;
}

}  // namespace

// Twelve semitones double the frequency: note 81 gives 440 * 2^(12/12) = 880 Hz.
double NoteHz(int midiNote) { return 440.0 * std::pow(2.0, (midiNote - 69) / 12.0); }

float Oscillator(Wave wave, double phase, double step) {
  switch (wave) {
    case Wave::Sine: return static_cast<float>(std::sin(kTwoPi * phase));
    // Runs from 1 at phase 0 to -1 at 0.5 and back; with no jump, it needs no PolyBlep.
    case Wave::Triangle: return static_cast<float>(4.0 * std::fabs(phase - 0.5) - 1.0);
    case Wave::Square: return static_cast<float>(Pulse(phase, step, 0.5));
    case Wave::Pulse25: return static_cast<float>(Pulse(phase, step, 0.25));
    case Wave::Saw: return static_cast<float>(2.0 * phase - 1.0 - PolyBlep(phase, step));
  }
  return 0.0f;
}

float EnvelopeLevel(const Envelope& envelope, double t, double held) {
  const auto gated = [&](double time) {
    // A zero attack or decay fails its comparison, so neither division sees a zero.
    if (time < envelope.attack) return time / envelope.attack;
    if (time < envelope.attack + envelope.decay) {
      return 1.0 - (1.0 - envelope.sustain) * (time - envelope.attack) / envelope.decay;
    }
    return static_cast<double>(envelope.sustain);
  };
  if (t < held) return static_cast<float>(gated(t));
  if (envelope.release <= 0.0f) return 0.0f;
  // The release fades from the level reached at `held`, not from sustain. With the default
  // envelope and held 0.0025, the attack has got to 0.5; halfway through the release the level is
  // 0.25.
  const double released = 1.0 - (t - held) / envelope.release;
  return static_cast<float>(released > 0.0 ? gated(held) * released : 0.0);
}

void AddNote(std::vector<float>& mono, const Note& note, bool wrap) {
  const double total = note.held + note.envelope.release;
  const int64_t start = std::llround(note.start * kMixRate);
  const int64_t frames = FramesOf(total);
  const auto size = static_cast<int64_t>(mono.size());
  double phase = 0.0;
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t index = Place(start, i, size, wrap);
    if (index < 0) break;
    const double t = static_cast<double>(i) / kMixRate;
    // The glide is even in pitch, not in Hz: from 440 to 880 it passes about 622 Hz at half time.
    double hz = note.endHz > 0.0 ? note.hz * std::pow(note.endHz / note.hz, t / total) : note.hz;
    if (note.vibratoHz > 0.0) hz *= std::pow(2.0, note.vibratoDepth / 12.0 * std::sin(kTwoPi * note.vibratoHz * t));
    const double step = hz / kMixRate;
    mono[static_cast<size_t>(index)] +=
        Oscillator(note.wave, phase, step) * note.gain * EnvelopeLevel(note.envelope, t, note.held);
    // Phase is summed step by step because hz changes during the note; phase worked out from t *
    // hz would jump.
    phase += step;
    phase -= std::floor(phase);
  }
}

void AddNoise(std::vector<float>& mono, const NoiseBurst& burst, bool wrap) {
  const int64_t start = std::llround(burst.start * kMixRate);
  const int64_t frames = FramesOf(burst.held + burst.envelope.release);
  const auto size = static_cast<int64_t>(mono.size());
  // Xorshift never leaves state 0, so seed 0 is played as seed 1.
  uint32_t state = burst.seed == 0 ? 1u : burst.seed;
  float value = 0.0f;
  float previous = 0.0f;
  for (int64_t i = 0; i < frames; ++i) {
    const int64_t index = Place(start, i, size, wrap);
    if (index < 0) break;
    if (i % std::max(1, burst.holdFrames) == 0) {
      state ^= state << 13;  // xorshift32: the same seed always gives the same burst
      state ^= state >> 17;
      state ^= state << 5;
      value = static_cast<float>(state) / 2147483648.0f - 1.0f;
    }
    // The difference of neighbouring values drops slow movement; halving keeps it within -1..1.
    // With holdFrames above 1 it is zero between draws.
    const float sample = burst.highPass ? 0.5f * (value - previous) : value;
    previous = value;
    const double t = static_cast<double>(i) / kMixRate;
    mono[static_cast<size_t>(index)] += sample * burst.gain * EnvelopeLevel(burst.envelope, t, burst.held);
  }
}

void Normalise(std::vector<float>& samples, float peak) {
  float largest = 0.0f;
  for (float sample : samples) largest = std::max(largest, std::fabs(sample));
  // Silence would divide by zero below.
  if (largest == 0.0f) return;
  const float scale = peak / largest;
  for (float& sample : samples) sample *= scale;
}

int64_t FramesOf(double seconds) { return static_cast<int64_t>(std::ceil(seconds * kMixRate)); }

std::vector<float> Silence(double seconds) { return std::vector<float>(static_cast<size_t>(FramesOf(seconds)), 0.0f); }

}  // namespace platform::audio::synth
