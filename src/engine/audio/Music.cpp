// The background loop: eight bars in C major at 120 beats per minute (16 s), a pulse-wave lead over a
// triangle arpeggio, an octave bass and a small drum kit. Notes that ring past the end continue at the
// start, so the clip loops without a seam.
#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

#include "engine/audio/GameSounds.h"
#include "engine/audio/Synth.h"

namespace platform::audio {
namespace {

using synth::Envelope;
using synth::Note;
using synth::NoiseBurst;
using synth::Wave;

constexpr double kSixteenth = 0.125;  // seconds, at 120 beats per minute
constexpr int kStepsPerBar = 16;
constexpr int kBars = 8;
constexpr double kBarSeconds = kSixteenth * kStepsPerBar;
constexpr double kLoopSeconds = kBarSeconds * kBars;
constexpr float kMusicPeak = 0.7f;
constexpr int kRest = -1;

struct Chord {
  int bassRoot;                // MIDI note of the bass, octave 2
  std::array<int, 4> arpeggio; // MIDI notes climbed by the arpeggio, around middle C
};

// C, G, Am, F, C, G, F, G.
constexpr Chord kC{36, {60, 64, 67, 72}};
constexpr Chord kG{43, {59, 62, 67, 71}};
constexpr Chord kAm{45, {57, 60, 64, 69}};
constexpr Chord kF{41, {57, 60, 65, 69}};
constexpr std::array<Chord, kBars> kChords{kC, kG, kAm, kF, kC, kG, kF, kG};

struct MelodyNote {
  int note;    // MIDI note or kRest
  int eighths; // length
};

// Each bar's notes add up to eight eighths.
constexpr MelodyNote kMelody[] = {
    {76, 1}, {79, 1}, {84, 2}, {83, 1}, {79, 1}, {76, 2},           // C:  E G C' B G E
    {74, 1}, {79, 1}, {83, 2}, {81, 1}, {79, 1}, {74, 2},           // G:  D G B A G D
    {72, 1}, {76, 1}, {81, 2}, {79, 1}, {76, 1}, {72, 1}, {76, 1},  // Am: C E A G E C E
    {77, 2}, {81, 2}, {79, 1}, {77, 1}, {76, 1}, {74, 1},           // F:  F A G F E D
    {76, 1}, {79, 1}, {84, 2}, {86, 1}, {84, 1}, {79, 2},           // C:  E G C' D' C' G
    {83, 2}, {86, 2}, {83, 1}, {81, 1}, {79, 2},                    // G:  B D' B A G
    {81, 1}, {84, 1}, {81, 1}, {77, 1}, {79, 2}, {81, 2},           // F:  A C' A F G A
    {79, 3}, {77, 1}, {76, 1}, {74, 1}, {71, 1}, {74, 1},           // G:  G F E D B D, back to the top
};

// Stereo placement: 0 is left, 0.5 centre, 1 right; equal power, so a centred voice keeps its loudness.
void AddPanned(std::vector<float>& stereo, const std::vector<float>& mono, double pan) {
  const auto left = static_cast<float>(std::cos(pan * std::numbers::pi / 2));
  const auto right = static_cast<float>(std::sin(pan * std::numbers::pi / 2));
  for (size_t i = 0; i < mono.size(); ++i) {
    stereo[2 * i] += mono[i] * left;
    stereo[2 * i + 1] += mono[i] * right;
  }
}

std::vector<float> Lead() {
  auto mono = synth::Silence(kLoopSeconds);
  const Envelope pluck{0.005f, 0.12f, 0.55f, 0.06f};
  int eighth = 0;
  for (const MelodyNote& note : kMelody) {
    if (note.note != kRest) {
      const double length = note.eighths * 2 * kSixteenth;
      synth::AddNote(mono, Note{.start = eighth * 2 * kSixteenth, .held = length - 0.03,
                                .hz = synth::NoteHz(note.note), .wave = Wave::Pulse25, .gain = 0.3f,
                                .envelope = pluck, .vibratoHz = note.eighths > 1 ? 5.0 : 0.0,
                                .vibratoDepth = 0.12},
                     true);
    }
    eighth += note.eighths;
  }
  assert(eighth == kBars * 8 && "every melody bar must fill eight eighths");
  return mono;
}

std::vector<float> Arpeggio() {
  auto mono = synth::Silence(kLoopSeconds);
  const Envelope soft{0.004f, 0.06f, 0.4f, 0.05f};
  for (int bar = 0; bar < kBars; ++bar) {
    for (int step = 0; step < kStepsPerBar; ++step) {
      const int note = kChords[bar].arpeggio[static_cast<size_t>(step % 4)];
      synth::AddNote(mono, Note{.start = (bar * kStepsPerBar + step) * kSixteenth, .held = kSixteenth * 0.7,
                                .hz = synth::NoteHz(note), .wave = Wave::Triangle, .gain = 0.14f,
                                .envelope = soft},
                     true);
    }
  }
  return mono;
}

std::vector<float> Bass() {
  auto mono = synth::Silence(kLoopSeconds);
  const Envelope thump{0.003f, 0.08f, 0.7f, 0.04f};
  constexpr int kPattern[8] = {0, 0, 12, 0, 7, 0, 12, 7};  // root, octave and fifth on the eighths
  for (int bar = 0; bar < kBars; ++bar) {
    for (int eighth = 0; eighth < 8; ++eighth) {
      synth::AddNote(mono, Note{.start = bar * kBarSeconds + eighth * 2 * kSixteenth, .held = 2 * kSixteenth * 0.8,
                                .hz = synth::NoteHz(kChords[bar].bassRoot + kPattern[eighth]),
                                .wave = Wave::Triangle, .gain = 0.45f, .envelope = thump},
                     true);
    }
  }
  return mono;
}

void Kick(std::vector<float>& mono, double start) {
  synth::AddNote(mono, Note{.start = start, .held = 0.02, .hz = 150, .endHz = 45, .wave = Wave::Sine,
                            .gain = 0.7f, .envelope = {0.001f, 0.12f, 0.0f, 0.1f}},
                 true);
}

void Snare(std::vector<float>& mono, double start, uint32_t seed) {
  synth::AddNoise(mono, NoiseBurst{.start = start, .held = 0.02, .gain = 0.3f,
                                   .envelope = {0.001f, 0.1f, 0.0f, 0.08f}, .seed = seed},
                  true);
  synth::AddNote(mono, Note{.start = start, .held = 0.02, .hz = 190, .endHz = 150, .wave = Wave::Triangle,
                            .gain = 0.25f, .envelope = {0.001f, 0.06f, 0.0f, 0.05f}},
                 true);
}

void HiHat(std::vector<float>& mono, double start, float gain, uint32_t seed) {
  synth::AddNoise(mono, NoiseBurst{.start = start, .held = 0.005, .gain = gain,
                                   .envelope = {0.0005f, 0.03f, 0.0f, 0.02f}, .highPass = true, .seed = seed},
                  true);
}

// Kick on the beats one and three (with a push before three in odd bars), snare on two and four, hats
// on the eighths, and a snare roll leading back to the top.
std::vector<float> Drums() {
  auto mono = synth::Silence(kLoopSeconds);
  uint32_t seed = 1;
  for (int bar = 0; bar < kBars; ++bar) {
    const double barStart = bar * kBarSeconds;
    for (int step = 0; step < kStepsPerBar; ++step) {
      const double start = barStart + step * kSixteenth;
      const bool roll = bar == kBars - 1 && step >= 12;
      if (step == 0 || step == 8 || (bar % 2 == 1 && step == 6)) Kick(mono, start);
      if (step == 4 || step == 12 || roll) Snare(mono, start, ++seed);
      if (step % 2 == 0) HiHat(mono, start, step % 4 == 2 ? 0.22f : 0.14f, ++seed);
    }
  }
  return mono;
}

}  // namespace

ClipRef MakeMusic() {
  return std::make_shared<const Clip>("music", 2, synth::FramesOf(kLoopSeconds), [] {
    std::vector<float> stereo(2 * synth::Silence(kLoopSeconds).size(), 0.0f);
    AddPanned(stereo, Lead(), 0.4);
    AddPanned(stereo, Arpeggio(), 0.7);
    AddPanned(stereo, Bass(), 0.5);
    AddPanned(stereo, Drums(), 0.5);
    synth::Normalise(stereo, kMusicPeak);
    return stereo;
  });
}

}  // namespace platform::audio
