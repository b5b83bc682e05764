#include "engine/audio/GameSounds.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>

#include "engine/audio/ClipLibrary.h"

namespace {

using platform::audio::Clip;
using platform::audio::ClipLibrary;
using platform::audio::kMixRate;

struct Expected {
  const char* name;
  double seconds;
  int channels;
  bool loops;
};

constexpr Expected kSounds[] = {
    {"click", 0.05, 1, false},   {"coin", 0.45, 1, false},  {"crash", 0.9, 1, false}, {"boost", 0.8, 1, false},
    {"gameover", 2.0, 1, false}, {"engine", 1.0, 1, true}, {"thud", 0.35, 1, false}, {"gem", 0.5, 1, false},
    {"heal", 0.6, 1, false},     {"explosion", 1.4, 1, false}, {"siren", 2.0, 1, true}, {"music", 16.0, 2, true},
};

double Rms(const Clip& clip) {
  double sum = 0.0;
  for (float sample : clip.Samples()) sum += static_cast<double>(sample) * sample;
  return std::sqrt(sum / static_cast<double>(clip.Samples().size()));
}

// The jump from frame `at` - 1 to frame `at` of one channel.
float StepAt(const Clip& clip, int64_t at, int channel) {
  return std::fabs(clip.Sample(at, channel) - clip.Sample(at - 1, channel));
}

TEST(GameSounds, EachIsAudibleInRangeOfItsLengthAndRegisteredByName) {
  ClipLibrary library;
  library.AddGameSounds();
  for (const Expected& expected : kSounds) {
    const auto clip = library.Find(expected.name);
    ASSERT_NE(clip, nullptr) << expected.name;
    EXPECT_EQ(clip->Frames(), std::llround(expected.seconds * kMixRate)) << expected.name;
    EXPECT_EQ(clip->Channels(), expected.channels) << expected.name;
    EXPECT_GT(Rms(*clip), 0.02) << expected.name << " is nearly silent";
    const auto peak = std::max_element(clip->Samples().begin(), clip->Samples().end(),
                                       [](float a, float b) { return std::fabs(a) < std::fabs(b); });
    EXPECT_LE(std::fabs(*peak), 0.8f) << expected.name << " would be bent by the limiter on its own";
  }
  EXPECT_EQ(library.Names().size(), std::size(kSounds));
}

TEST(GameSounds, GeneratingTwiceGivesTheSameSamples) {
  const auto first = platform::audio::MakeGameSounds();
  const auto second = platform::audio::MakeGameSounds();
  ASSERT_EQ(first.size(), second.size());
  for (size_t i = 0; i < first.size(); ++i) {
    EXPECT_TRUE(std::ranges::equal(first[i]->Samples(), second[i]->Samples())) << first[i]->Name();
  }
}

// A looping sound repeats a shorter pattern (the engine's firing cycle, the music's bar). Wrapping from
// the last frame to the first must look like any other boundary of that pattern; a note cut off at the
// end instead of ringing on into the start would jump far more.
TEST(GameSounds, LoopingSoundsJoinLikeAnyOtherBoundaryOfTheirPattern) {
  struct Loop {
    const char* name;
    int64_t patternFrames;
  };
  const Loop loops[] = {{"engine", kMixRate / 25}, {"siren", kMixRate}, {"music", 2 * kMixRate}};
  ClipLibrary library;
  library.AddGameSounds();
  for (const Loop& loop : loops) {
    const auto clip = library.Find(loop.name);
    ASSERT_NE(clip, nullptr) << loop.name;
    for (int channel = 0; channel < clip->Channels(); ++channel) {
      float boundary = 0.0f;
      for (int64_t at = loop.patternFrames; at < clip->Frames(); at += loop.patternFrames) {
        boundary = std::max(boundary, StepAt(*clip, at, channel));
      }
      const float seam = std::fabs(clip->Sample(0, channel) - clip->Sample(clip->Frames() - 1, channel));
      EXPECT_LE(seam, 1.1f * boundary + 1e-6f) << loop.name << " channel " << channel;
    }
  }
}

TEST(GameSounds, NonLoopingSoundsFadeOutToSilence) {
  ClipLibrary library;
  library.AddGameSounds();
  for (const Expected& expected : kSounds) {
    if (expected.loops) continue;
    const auto clip = library.Find(expected.name);
    EXPECT_LT(std::fabs(clip->Sample(clip->Frames() - 1, 0)), 0.01f) << expected.name << " ends abruptly";
  }
}

// The music's lead must carry tones of the loop's key, not noise: most of the lead's energy in the
// first bar lies at C-major pitches.
TEST(GameSounds, MusicIsTonalInItsKey) {
  const auto music = platform::audio::MakeMusic();
  const int frames = kMixRate / 4;  // the first eighth note: E5 over C
  const auto energyAt = [&](double hz) {
    double re = 0.0;
    double im = 0.0;
    for (int i = 0; i < frames; ++i) {
      const double angle = 2.0 * 3.14159265358979 * hz * i / kMixRate;
      const double mono = music->Sample(i, 0) + music->Sample(i, 1);
      re += mono * std::cos(angle);
      im += mono * std::sin(angle);
    }
    return std::hypot(re, im);
  };
  const double inKey = energyAt(659.26);     // E5, the melody's first note
  const double outOfKey = energyAt(698.46);  // F5, not sounding
  const double sharp = energyAt(622.25);     // D#5, not in the key
  EXPECT_GT(inKey, 5.0 * outOfKey);
  EXPECT_GT(inKey, 5.0 * sharp);
}

}  // namespace
