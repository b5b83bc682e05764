/*
 * Describes the game's built-in sounds as recipes that run late. Each Make function hands Effect a
 * name, a length and a function that mixes notes and noise, or writes raw sine sums, into a silent
 * mono buffer. Effect wraps these in a clip that knows its length at once and runs the recipe when
 * its samples are first read, scaling the result to a common peak. MakeGameSounds gathers the
 * clips for the library, so building the whole set renders none of the effects made here.
 */
#include "engine/audio/GameSounds.h"

#include <cmath>
#include <numbers>

#include "engine/audio/Synth.h"

namespace platform::audio {
namespace {

using synth::Envelope;
using synth::Note;
using synth::NoiseBurst;
using synth::Wave;

// Effects peak a little below the limiter's knee so one of them alone passes through untouched.
constexpr float kEffectPeak = 0.75f;

// A mono effect `seconds` long that `fill` writes into when the clip is first read.
template <typename Fill>
ClipRef Effect(const char* name, double seconds, Fill fill) {
  // The length is promised here and the samples come later, so `fill` must write into the buffer
  // without resizing it: 0.05 s at 44100 frames per second has to stay 2205 samples. The maker
  // keeps its own copies of `seconds` and `fill`, since it runs long after this call has returned.
  // Normalise comes last, so the gains inside a recipe set the balance between its layers and not
  // the final loudness.
  return std::make_shared<const Clip>(name, 1, synth::FramesOf(seconds), [seconds, fill] {
    auto mono = synth::Silence(seconds);
    fill(mono);
    synth::Normalise(mono, kEffectPeak);
    return mono;
  });
}

}  // namespace

ClipRef MakeClickSound() {
  return Effect("click", 0.05, [](std::vector<float>& mono) {
    synth::AddNote(mono, Note{.held = 0.004, .hz = 1800, .wave = Wave::Sine, .gain = 0.6f,
                              .envelope = {0.0005f, 0.02f, 0.0f, 0.01f}}, false);
    synth::AddNoise(mono, NoiseBurst{.held = 0.003, .gain = 0.3f, .envelope = {0.0005f, 0.002f, 0.0f, 0.004f},
                                     .highPass = true, .seed = 7}, false);
  });
}

// Two notes back to back: the second starts at 0.07 s, just as the first stops being held, and
// jumps up five semitones (83 to 88). Its last envelope value is far longer, 0.28 against 0.01, so
// the sound rings out on the higher note.
ClipRef MakeCoinSound() {
  return Effect("coin", 0.45, [](std::vector<float>& mono) {
    const Envelope bright{0.002f, 0.05f, 0.6f, 0.01f};
    synth::AddNote(mono, Note{.held = 0.07, .hz = synth::NoteHz(83), .wave = Wave::Square, .gain = 0.4f,
                              .envelope = bright}, false);
    synth::AddNote(mono, Note{.start = 0.07, .held = 0.08, .hz = synth::NoteHz(88), .wave = Wave::Square,
                              .gain = 0.4f, .envelope = {0.002f, 0.05f, 0.6f, 0.28f}}, false);
  });
}

ClipRef MakeCrashSound() {
  return Effect("crash", 0.9, [](std::vector<float>& mono) {
    synth::AddNoise(mono, NoiseBurst{.held = 0.05, .gain = 0.6f, .envelope = {0.001f, 0.3f, 0.2f, 0.5f},
                                     .holdFrames = 3, .seed = 11}, false);
    // Starts 0.03 s after the first burst and is held until 0.13 s, past the first one's 0.05 s.
    // Its own seed keeps it from repeating the same noise.
    synth::AddNoise(mono, NoiseBurst{.start = 0.03, .held = 0.1, .gain = 0.4f,
                                     .envelope = {0.002f, 0.2f, 0.3f, 0.4f}, .holdFrames = 14, .seed = 23}, false);
    synth::AddNote(mono, Note{.held = 0.08, .hz = 120, .endHz = 38, .wave = Wave::Sine, .gain = 0.8f,
                              .envelope = {0.001f, 0.1f, 0.5f, 0.25f}}, false);
  });
}

// The saw and the square both climb two octaves over the same 0.55 s, 180 to 720 Hz and 90 to 360
// Hz. Change their start, end or held time together, or they no longer stay an octave apart.
ClipRef MakeBoostSound() {
  return Effect("boost", 0.8, [](std::vector<float>& mono) {
    const Envelope swell{0.15f, 0.2f, 0.8f, 0.2f};
    synth::AddNote(mono, Note{.held = 0.55, .hz = 180, .endHz = 720, .wave = Wave::Saw, .gain = 0.35f,
                              .envelope = swell}, false);
    synth::AddNote(mono, Note{.held = 0.55, .hz = 90, .endHz = 360, .wave = Wave::Square, .gain = 0.2f,
                              .envelope = swell}, false);
    synth::AddNoise(mono, NoiseBurst{.held = 0.5, .gain = 0.3f, .envelope = {0.25f, 0.1f, 0.7f, 0.25f},
                                     .highPass = true, .seed = 5}, false);
  });
}

ClipRef MakeGameOverSound() {
  return Effect("gameover", 2.0, [](std::vector<float>& mono) {
    const Envelope step{0.01f, 0.08f, 0.7f, 0.04f};
    const int notes[] = {67, 66, 65};  // G4, F#4, F4, then a long E4
    for (int i = 0; i < 3; ++i) {
      // Starts fall at 0, 0.3 and 0.6 s, and the long note follows at 0.9 s. Each note is held for
      // 0.24 s, which leaves 0.06 s before the next one.
      const double start = 0.3 * i;
      synth::AddNote(mono, Note{.start = start, .held = 0.24, .hz = synth::NoteHz(notes[i]), .wave = Wave::Square,
                                .gain = 0.35f, .envelope = step}, false);
      // Twelve semitones down doubles the melody an octave lower: 67 is paired with 55. The
      // closing note keeps the pairing with 64 and 52.
      synth::AddNote(mono, Note{.start = start, .held = 0.24, .hz = synth::NoteHz(notes[i] - 12),
                                .wave = Wave::Triangle, .gain = 0.4f, .envelope = step}, false);
    }
    const Envelope last{0.01f, 0.2f, 0.7f, 0.35f};
    synth::AddNote(mono, Note{.start = 0.9, .held = 0.7, .hz = synth::NoteHz(64), .wave = Wave::Square,
                              .gain = 0.35f, .envelope = last, .vibratoHz = 6, .vibratoDepth = 0.35}, false);
    synth::AddNote(mono, Note{.start = 0.9, .held = 0.7, .hz = synth::NoteHz(52), .wave = Wave::Triangle,
                              .gain = 0.4f, .envelope = last, .vibratoHz = 6, .vibratoDepth = 0.35}, false);
  });
}

ClipRef MakeEngineSound() {
  // Every frequency is a whole number of Hz and the clip is one second long, so each partial ends exactly
  // where it began and the loop has no seam.
  return Effect("engine", 1.0, [](std::vector<float>& mono) {
    // The length and these rates depend on each other. Over one second the 25 Hz rumble runs 25
    // full cycles; cut to half a second it would stop at 12.5 cycles and the loop would click.
    constexpr int kFiringHz = 25;
    constexpr int kBaseHz = 50;
    constexpr int kHarmonics = 8;
    for (size_t i = 0; i < mono.size(); ++i) {
      const double t = static_cast<double>(i) / kMixRate;
      double hum = 0.0;
      // Harmonics from 50 to 400 Hz, each weakened by its number, add up to a sawtooth-like buzz.
      // The sum climbs past 1, which does no harm because Effect rescales the finished buffer.
      for (int n = 1; n <= kHarmonics; ++n) hum += std::sin(2.0 * std::numbers::pi * kBaseHz * n * t) / n;
      const double rumble = 0.5 * std::sin(2.0 * std::numbers::pi * kFiringHz * t);
      // Swings the loudness between 0.75 and 1.25 at 50 Hz, twice the firing rate, so it too
      // completes whole cycles within the clip.
      const double throb = 1.0 + 0.25 * std::sin(2.0 * std::numbers::pi * 2 * kFiringHz * t);
      mono[i] = static_cast<float>((hum + rumble) * throb);
    }
  });
}

ClipRef MakeThudSound() {
  return Effect("thud", 0.35, [](std::vector<float>& mono) {
    synth::AddNote(mono, Note{.held = 0.04, .hz = 95, .endHz = 42, .wave = Wave::Sine, .gain = 0.8f,
                              .envelope = {0.001f, 0.08f, 0.4f, 0.2f}}, false);
    synth::AddNoise(mono, NoiseBurst{.held = 0.03, .gain = 0.35f, .envelope = {0.001f, 0.05f, 0.2f, 0.12f},
                                     .holdFrames = 20, .seed = 31}, false);
  });
}

ClipRef MakeGemSound() {
  return Effect("gem", 0.5, [](std::vector<float>& mono) {
    const int notes[] = {76, 79, 84};  // E5, G5, C6: a bright rising arpeggio
    for (int i = 0; i < 3; ++i) {
      // Notes start at 0, 0.06 and 0.12 s and are held for 0.05 s each. Only the last gets the
      // long final envelope value, 0.3 instead of 0.05, so the top note lingers while the first
      // two stay short.
      synth::AddNote(mono, Note{.start = 0.06 * i, .held = 0.05, .hz = synth::NoteHz(notes[i]), .wave = Wave::Triangle,
                                .gain = 0.45f, .envelope = {0.002f, 0.04f, 0.5f, i == 2 ? 0.3f : 0.05f}}, false);
    }
  });
}

ClipRef MakeHealSound() {
  return Effect("heal", 0.6, [](std::vector<float>& mono) {
    const Envelope soft{0.03f, 0.1f, 0.7f, 0.2f};
    // Both layers slide up one octave in the same 0.35 s, 69 to 81 and 76 to 88, keeping seven
    // semitones between them. Only this one has vibrato.
    synth::AddNote(mono, Note{.held = 0.35, .hz = synth::NoteHz(69), .endHz = synth::NoteHz(81), .wave = Wave::Sine,
                              .gain = 0.5f, .envelope = soft, .vibratoHz = 8, .vibratoDepth = 0.2}, false);
    synth::AddNote(mono, Note{.held = 0.35, .hz = synth::NoteHz(76), .endHz = synth::NoteHz(88),
                              .wave = Wave::Triangle, .gain = 0.25f, .envelope = soft}, false);
  });
}

ClipRef MakeExplosionSound() {
  return Effect("explosion", 1.4, [](std::vector<float>& mono) {
    synth::AddNoise(mono, NoiseBurst{.held = 0.1, .gain = 0.6f, .envelope = {0.002f, 0.4f, 0.3f, 0.8f},
                                     .holdFrames = 8, .seed = 41}, false);
    synth::AddNoise(mono, NoiseBurst{.held = 0.2, .gain = 0.4f, .envelope = {0.005f, 0.3f, 0.4f, 0.8f},
                                     .holdFrames = 40, .seed = 43}, false);
    // Falls from 70 to 28 Hz beneath the two noise layers and has the highest gain of the three.
    synth::AddNote(mono, Note{.held = 0.15, .hz = 70, .endHz = 28, .wave = Wave::Sine, .gain = 0.9f,
                              .envelope = {0.002f, 0.2f, 0.6f, 0.6f}}, false);
  });
}

ClipRef MakeSirenSound() {
  // The tone sweeps around a whole number of Hz once a second, so its phase after each sweep is a whole
  // number of cycles and the loop joins like any sweep joins the next.
  return Effect("siren", 2.0, [](std::vector<float>& mono) {
    constexpr double kCentreHz = 820;
    constexpr double kSwingHz = 160;
    constexpr double kSweepHz = 1;
    constexpr int kHarmonics = 4;
    for (size_t i = 0; i < mono.size(); ++i) {
      const double t = static_cast<double>(i) / kMixRate;
      // The integral of kCentreHz + kSwingHz·sin(2π·kSweepHz·t), in cycles.
      const double cycles =
          kCentreHz * t - kSwingHz / (2.0 * std::numbers::pi * kSweepHz) * std::cos(2.0 * std::numbers::pi * kSweepHz * t);
      double tone = 0.0;
      // Multiplying a whole number of cycles by `n` leaves it whole, so each harmonic joins at the
      // loop as well. Dividing by the square makes them fade quickly: 1, 0.25, 0.11, 0.06.
      for (int n = 1; n <= kHarmonics; ++n) tone += std::sin(2.0 * std::numbers::pi * n * cycles) / (n * n);
      mono[i] = static_cast<float>(tone);
    }
  });
}

// The library files clips under their names, so the order here matters only if two share one; the
// later would then replace the earlier.
std::vector<ClipRef> MakeGameSounds() {
  return {MakeClickSound(), MakeCoinSound(),  MakeCrashSound(),     MakeBoostSound(), MakeGameOverSound(),
          MakeEngineSound(), MakeThudSound(), MakeGemSound(),       MakeHealSound(),  MakeExplosionSound(),
          MakeSirenSound(),  MakeMusic()};
}

}  // namespace platform::audio
