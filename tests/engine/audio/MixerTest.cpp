/*
 * Checks the mixer by playing clips with known sample values and comparing the mixed output with
 * sums worked out by hand. Voices start on a source through Play, for its assigned clip, or
 * PlayOnce, for overlapping extra ones, and MixLeft then pulls frames, which also moves every
 * playing voice forward. Many tests therefore call MixLeft just to reach a certain position before
 * they change a setting. Later tests cover stale source handles and the moment at which generated
 * clips make their samples.
 */
#include "engine/audio/Mixer.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

#include "AudioTestSupport.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/Limiter.h"

namespace {

using audio_test::Constant;
using audio_test::MixLeft;
using audio_test::Ramp;
using platform::audio::Clip;
using platform::audio::ClipRef;
using platform::audio::Mixer;
using platform::audio::SourceHandle;

// The expected values are products and sums of floats, so they may differ from the mix by
// rounding. Exact comparison is kept for silence and for values that must pass through untouched.
constexpr float kTolerance = 1e-6f;

// A mixer with one source at the defaults; each suite below is the same set-up under its own name.
class MixerWithSource : public testing::Test {
protected:
  // Must stay declared before source, whose initialiser calls CreateSource on it; members are
  // initialised in declaration order.
  Mixer mixer;
  const SourceHandle source = mixer.CreateSource();
};
using MixerPitch = MixerWithSource;
using MixerSetters = MixerWithSource;
using MixerOverlap = MixerWithSource;
using MixerListener = MixerWithSource;
using MixerLoop = MixerWithSource;
using MixerStop = MixerWithSource;
using MixerPlay = MixerWithSource;
using MixerStereo = MixerWithSource;
using MixerLimit = MixerWithSource;
using MixerPlayListener = MixerWithSource;

// At pitch 2 the 100 frames last 50 output frames. The first 49 read positions 0 to 96, so the
// voice still plays; the next reads position 98, and position 100 is past the end, which leaves
// silence.
TEST_F(MixerPitch, PitchTwoReadsEveryOtherFrameAndEndsInHalfTheFrames) {
  mixer.SetPitch(source, 2.0f);
  mixer.PlayOnce(source, Ramp(100));

  const auto first = MixLeft(mixer, 49);
  EXPECT_TRUE(mixer.IsPlaying(source));
  const auto last = MixLeft(mixer, 3);
  EXPECT_FALSE(mixer.IsPlaying(source));

  for (int k : {0, 1, 17, 48}) EXPECT_NEAR(first[static_cast<size_t>(k)], 2.0f * k / 200.0f, kTolerance) << k;
  EXPECT_NEAR(last[0], 98.0f / 200.0f, kTolerance);
  EXPECT_EQ(last[1], 0.0f);
  EXPECT_EQ(last[2], 0.0f);
}

TEST_F(MixerPitch, FractionalPitchInterpolatesBetweenNeighbours) {
  mixer.SetPitch(source, 1.5f);
  mixer.PlayOnce(source, Ramp(100));
  const auto out = MixLeft(mixer, 70);
  // Positions 1.5 k; on a ramp the interpolated value is the position itself over 200.
  for (int k : {1, 3, 33, 65}) EXPECT_NEAR(out[static_cast<size_t>(k)], 1.5f * k / 200.0f, kTolerance) << k;
  // Output frame 66 reads position 99, the last frame of the clip; frame 67 would read 100.5,
  // beyond it.
  EXPECT_EQ(out[67], 0.0f) << "100 frames at pitch 1.5 end after 67 output frames";
}

// Ten frames at pitch 1 bring the voice to position 10. From there pitch 0.5 gives positions 10,
// 10.5 and 11, so the new pitch changes the step and leaves the position already reached alone.
TEST_F(MixerPitch, ChangingPitchMidwayAppliesToThePlayingVoice) {
  mixer.PlayOnce(source, Ramp(100));
  MixLeft(mixer, 10);
  mixer.SetPitch(source, 0.5f);
  const auto out = MixLeft(mixer, 3);
  EXPECT_NEAR(out[0], 10.0f / 200.0f, kTolerance);
  EXPECT_NEAR(out[1], 10.5f / 200.0f, kTolerance);
  EXPECT_NEAR(out[2], 11.0f / 200.0f, kTolerance);
}

TEST_F(MixerPitch, PitchZeroHoldsTheVoiceSilentUntilItRises) {
  mixer.PlayOnce(source, Ramp(100));
  MixLeft(mixer, 20);
  mixer.SetPitch(source, 0.0f);
  // A held voice gives zeros rather than repeating the sample it stopped on, which would be 20 /
  // 200 = 0.1.
  for (float sample : MixLeft(mixer, 500)) ASSERT_EQ(sample, 0.0f);
  EXPECT_TRUE(mixer.IsPlaying(source));
  mixer.SetPitch(source, 1.0f);
  EXPECT_NEAR(MixLeft(mixer, 1)[0], 20.0f / 200.0f, kTolerance) << "resumes where it was held";
}

// Each given value goes through both kinds of clamp. Volumes end up in 0 to 1. Pitch tops out at 3
// and has a smallest moving value of 0.01, so 0.001 becomes 0.01, while exactly 0 stays 0 because
// it means hold. NaN and negative values become 0 for both.
TEST_F(MixerSetters, OutOfRangeValuesAreClamped) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  struct Case {
    float given;
    float pitch;
    float volume;
  };
  const Case cases[] = {
      {5.0f, 3.0f, 1.0f},    {0.001f, 0.01f, 0.001f}, {0.0f, 0.0f, 0.0f},
      {-1.0f, 0.0f, 0.0f},   {nan, 0.0f, 0.0f},       {0.7f, 0.7f, 0.7f},
  };
  for (const Case& c : cases) {
    mixer.SetPitch(source, c.given);
    mixer.SetVolume(source, c.given);
    mixer.SetListenerVolume(c.given);
    EXPECT_EQ(mixer.Pitch(source), c.pitch) << c.given;
    EXPECT_EQ(mixer.Volume(source), c.volume) << c.given;
    EXPECT_EQ(mixer.ListenerVolume(), c.volume) << c.given;
  }
}

// The first voice is at frame 10 when the second starts, so it has 20 frames left. The two sum to
// 0.4 in output frames 0 to 19, the second is alone at 0.2 up to frame 29, and then both are done.
TEST_F(MixerOverlap, TwoPlayOnceOfOneClipSumWithTheirOwnPositions) {
  const auto clip = Constant(0.2f, 30);
  mixer.PlayOnce(source, clip);
  MixLeft(mixer, 10);
  mixer.PlayOnce(source, clip);
  const auto out = MixLeft(mixer, 40);
  EXPECT_NEAR(out[0], 0.4f, kTolerance);
  EXPECT_NEAR(out[19], 0.4f, kTolerance);
  EXPECT_NEAR(out[20], 0.2f, kTolerance) << "the first voice ended, the second plays on";
  EXPECT_NEAR(out[29], 0.2f, kTolerance);
  EXPECT_EQ(out[30], 0.0f);
}

TEST_F(MixerOverlap, PlayOnceOverlapsTheAssignedClipAndScalesItsVolume) {
  mixer.SetClip(source, Constant(0.3f, 100));
  mixer.SetLoop(source, true);
  mixer.Play(source);
  // The last argument scales this voice alone: 0.3 + 0.4 * 0.5 = 0.5 while it lasts. After its 10
  // frames the looping clip is back to 0.3, which shows that the scale never touched it.
  mixer.PlayOnce(source, Constant(0.4f, 10), 0.5f);
  const auto out = MixLeft(mixer, 20);
  EXPECT_NEAR(out[0], 0.5f, kTolerance);
  EXPECT_NEAR(out[15], 0.3f, kTolerance);
}

// The assigned clip takes one voice, which leaves kVoicesPerSource - 1 for play-once sounds, and
// the loop starts one more than that. Each sound has its own level, 0.01 * i, so the sum reveals
// which voice was dropped: losing the assigned clip would lower it by 0.1, losing the oldest
// play-once by 0.01.
TEST_F(MixerOverlap, PastTheVoiceCapTheOldestPlayOnceIsStolenButNotTheAssignedClip) {
  mixer.SetClip(source, Constant(0.1f, 1000));
  mixer.Play(source);
  constexpr int kOnceVoices = Mixer::kVoicesPerSource - 1;
  float expected = 0.1f;
  for (int i = 1; i <= kOnceVoices + 1; ++i) {
    mixer.PlayOnce(source, Constant(0.01f * static_cast<float>(i), 1000));
    expected += 0.01f * static_cast<float>(i);
  }
  expected -= 0.01f;  // the first play-once made way for the last
  EXPECT_NEAR(MixLeft(mixer, 1)[0], expected, kTolerance);
}

TEST_F(MixerListener, ListenerVolumeScalesSourcesThatFollowIt) {
  mixer.SetVolume(source, 0.5f);
  mixer.SetListenerVolume(0.25f);
  mixer.PlayOnce(source, Constant(0.6f, 10));
  EXPECT_NEAR(MixLeft(mixer, 1)[0], 0.6f * 0.5f * 0.25f, kTolerance);
  // The same voice is still playing here, so the listener volume has to be applied while mixing
  // and not fixed when the voice starts.
  mixer.SetListenerVolume(0.0f);
  EXPECT_EQ(MixLeft(mixer, 1)[0], 0.0f);
}

TEST_F(MixerListener, SourceIgnoringTheListenerKeepsItsOwnVolume) {
  const SourceHandle effect = mixer.CreateSource();
  mixer.SetIgnoreListenerVolume(source, true);
  mixer.SetVolume(source, 0.5f);
  // Set before either sound plays. The source that ignores it gives 0.4 * 0.5 = 0.2, and the other
  // contributes 0.3 * 0 = 0, so the sum shows both behaviours at once.
  mixer.SetListenerVolume(0.0f);
  mixer.PlayOnce(source, Constant(0.4f, 10));
  mixer.PlayOnce(effect, Constant(0.3f, 10));
  EXPECT_NEAR(MixLeft(mixer, 1)[0], 0.2f, kTolerance) << "the music-like source plays, the effect is silent";
}

// The listener hears each voice started at the loudness the mix gives it, so a test can tell a sound
// played with the sound switched off from one that was heard.
TEST_F(MixerPlayListener, ReportsEachStartedVoiceWithItsGainAsHeard) {
  std::vector<platform::audio::PlayStarted> plays;
  mixer.SetPlayListener([&](const platform::audio::PlayStarted& p) { plays.push_back(p); });
  const SourceHandle music = mixer.CreateSource();
  mixer.SetIgnoreListenerVolume(music, true);
  mixer.SetClip(music, Constant(0.1f, 10));
  mixer.SetLoop(music, true);
  mixer.SetVolume(source, 0.8f);
  mixer.SetPitch(source, 1.5f);
  mixer.SetListenerVolume(0.5f);
  // The reported gain is source volume times listener volume times the scale given here: 0.8 * 0.5
  // * 0.5 = 0.2.
  mixer.PlayOnce(source, Constant(0.1f, 10), 0.5f);
  mixer.Play(music);
  mixer.Play(source);  // no clip assigned: nothing starts
  mixer.SetListenerVolume(0);
  mixer.PlayOnce(source, Constant(0.1f, 10));
  ASSERT_EQ(plays.size(), 3u);
  EXPECT_FLOAT_EQ(plays[0].gain, 0.8f * 0.5f * 0.5f);
  EXPECT_FLOAT_EQ(plays[0].pitch, 1.5f);
  EXPECT_FALSE(plays[0].loop);
  EXPECT_EQ(plays[1].source, music);
  EXPECT_FLOAT_EQ(plays[1].gain, 1.0f) << "the music ignores the listener volume";
  EXPECT_TRUE(plays[1].loop);
  EXPECT_EQ(plays[2].gain, 0) << "played, but not heard";
  // An empty function removes the listener, so the sound started next adds no fourth entry. The
  // lambda refers to the local plays, which is gone before the fixture's mixer is.
  mixer.SetPlayListener({});
  mixer.PlayOnce(source, Constant(0.1f, 10));
  EXPECT_EQ(plays.size(), 3u);
}

TEST_F(MixerLoop, LoopingClipWrapsAroundToItsStart) {
  mixer.SetClip(source, Ramp(10));
  mixer.SetLoop(source, true);
  mixer.Play(source);
  // Two and a half passes over ten frames: output frame 24 reads clip frame 4. Frames 9 and 10 sit
  // on either side of the first wrap.
  const auto whole = MixLeft(mixer, 25);
  for (int k : {0, 9, 10, 13, 24}) EXPECT_NEAR(whole[static_cast<size_t>(k)], (k % 10) / 200.0f, kTolerance) << k;
  EXPECT_TRUE(mixer.IsPlaying(source));
}

// At pitch 0.5 output frame 6 reads position 3, the last frame. Frame 7 reads position 3.5, where
// the neighbour must be frame 0 and not silence: (0.4 + 0.1) / 2 = 0.25. Frame 8 is at position 4,
// which wraps to 0.
TEST_F(MixerLoop, SlowLoopInterpolatesFromTheLastFrameIntoTheFirst) {
  mixer.SetClip(source, std::make_shared<const Clip>("steps", 1, std::vector<float>{0.1f, 0.2f, 0.3f, 0.4f}));
  mixer.SetLoop(source, true);
  mixer.SetPitch(source, 0.5f);
  mixer.Play(source);
  const auto out = MixLeft(mixer, 9);
  EXPECT_NEAR(out[6], 0.4f, kTolerance);
  EXPECT_NEAR(out[7], 0.25f, kTolerance) << "halfway from the last frame back to the first";
  EXPECT_NEAR(out[8], 0.1f, kTolerance);
}

// After 15 frames the voice is five frames into its second pass. Clearing the loop lets that pass
// finish, which gives five more frames, 0 to 4, and then silence.
TEST_F(MixerLoop, ClearingLoopLetsThePlayingClipEnd) {
  mixer.SetClip(source, Constant(0.2f, 10));
  mixer.SetLoop(source, true);
  mixer.Play(source);
  MixLeft(mixer, 15);
  mixer.SetLoop(source, false);
  const auto out = MixLeft(mixer, 10);
  EXPECT_NEAR(out[4], 0.2f, kTolerance);
  EXPECT_EQ(out[5], 0.0f);
  EXPECT_FALSE(mixer.IsPlaying(source));
}

// Stop acts on the source as a whole, so one call has to end both voices. The assigned clip stays
// assigned, which is why the later Play needs no new SetClip.
TEST_F(MixerStop, StopSilencesTheAssignedClipAndEveryPlayOnce) {
  mixer.SetClip(source, Constant(0.2f, 100));
  mixer.Play(source);
  mixer.PlayOnce(source, Constant(0.2f, 100));
  MixLeft(mixer, 5);
  mixer.Stop(source);
  EXPECT_FALSE(mixer.IsPlaying(source));
  for (float sample : MixLeft(mixer, 10)) ASSERT_EQ(sample, 0.0f);
  mixer.Stop(source);  // stopping twice is harmless
  mixer.Play(source);
  EXPECT_NEAR(MixLeft(mixer, 1)[0], 0.2f, kTolerance) << "plays again after a stop";
}

TEST_F(MixerPlay, PlayRestartsTheAssignedClipFromItsBeginning) {
  mixer.SetClip(source, Ramp(100));
  mixer.Play(source);
  MixLeft(mixer, 30);
  mixer.Play(source);
  // Frame 0 of the ramp is 0. A voice that merely went on would give 30 / 200 = 0.15 here.
  EXPECT_EQ(MixLeft(mixer, 1)[0], 0.0f);
}

TEST_F(MixerPlay, PlayWithoutAClipDoesNothing) {
  mixer.Play(source);
  mixer.PlayOnce(source, nullptr);
  EXPECT_FALSE(mixer.IsPlaying(source));
}

TEST_F(MixerStereo, MonoClipsFeedBothChannelsAndStereoClipsKeepTheirSides) {
  mixer.PlayOnce(source, Constant(0.25f, 4));
  mixer.PlayOnce(source, std::make_shared<const Clip>("stereo", 2, std::vector<float>{0.1f, 0.5f, 0.1f, 0.5f}));
  float out[4];
  // Mix counts in frames and writes left and right in turn, so 2 frames fill the 4 floats. The
  // mono clip adds 0.25 to both sides: 0.25 + 0.1 on the left and 0.25 + 0.5 on the right.
  mixer.Mix(out, 2);
  EXPECT_NEAR(out[0], 0.35f, kTolerance);
  EXPECT_NEAR(out[1], 0.75f, kTolerance);
  EXPECT_NEAR(out[2], 0.35f, kTolerance);
  EXPECT_NEAR(out[3], 0.75f, kTolerance);
}

// The voices add up to far below -1, so only the bounds are checked: within the unit range, yet
// past the knee where limiting begins. SoftLimit is then called directly for values a mix would
// rarely give, with infinity held to at most 1 and NaN turned into 0.
TEST_F(MixerLimit, LoudSumsStayInsideTheUnitRangeAndQuietOnesPassUnchanged) {
  for (int i = 0; i < Mixer::kVoicesPerSource; ++i) mixer.PlayOnce(source, Constant(-0.9f, 10));
  const auto loud = MixLeft(mixer, 1);
  EXPECT_GE(loud[0], -1.0f);
  EXPECT_LT(loud[0], -platform::audio::kLimiterKnee);

  EXPECT_EQ(platform::audio::SoftLimit(0.5f), 0.5f);
  EXPECT_EQ(platform::audio::SoftLimit(-0.8f), -0.8f);
  EXPECT_GT(platform::audio::SoftLimit(0.95f), platform::audio::SoftLimit(0.9f)) << "still rises past the knee";
  EXPECT_LE(platform::audio::SoftLimit(std::numeric_limits<float>::infinity()), 1.0f);
  EXPECT_EQ(platform::audio::SoftLimit(std::numeric_limits<float>::quiet_NaN()), 0.0f);
}

// A slot is used again after its source is destroyed, so the index alone can't tell the two owners
// apart; the handles must still compare unequal. Every call made through the old handle has to
// leave the new owner as it was: still playing, still at full volume. A default-made handle is not
// valid either.
TEST(MixerHandles, DestroyedSourceIsStaleAndItsSlotsNewOwnerIsUntouched) {
  Mixer mixer;
  const SourceHandle old = mixer.CreateSource();
  mixer.PlayOnce(old, Constant(0.2f, 100));
  mixer.DestroySource(old);
  EXPECT_FALSE(mixer.IsValid(old));
  EXPECT_EQ(MixLeft(mixer, 1)[0], 0.0f) << "destroying silences the source";

  const SourceHandle reused = mixer.CreateSource();
  EXPECT_EQ(reused.index, old.index);
  EXPECT_NE(reused, old);
  mixer.SetVolume(old, 0.0f);
  mixer.PlayOnce(reused, Constant(0.2f, 100));
  mixer.Stop(old);
  mixer.DestroySource(old);
  EXPECT_TRUE(mixer.IsPlaying(reused));
  EXPECT_NEAR(MixLeft(mixer, 1)[0], 0.2f, kTolerance);
  EXPECT_FALSE(mixer.IsPlaying(old));
  EXPECT_FALSE(mixer.IsValid(SourceHandle{}));
}

}  // namespace

namespace {

// A generated clip of four frames at 0.25 that counts how often its samples are made.
struct CountedClip {
  // Shared with the generator below, which holds its own copy of the pointer, so the count can be
  // read after the clip has run it. Declared before clip because the generator captures it during
  // initialisation.
  std::shared_ptr<int> made = std::make_shared<int>(0);
  ClipRef clip = std::make_shared<const Clip>("counted", 1, 4, [made = made] {
    ++*made;
    return std::vector<float>(4, 0.25f);
  });
};

}  // namespace

// Synthesis costs start-up time: a mixer that something pulls makes a clip when it starts playing (not on
// the audio thread), a headless one never until it is mixed, and neither makes it twice.
TEST(MixerGeneratedClips, SamplesAreMadeOnceWhenPlayedToAnOutputAndNotAtAllHeadless) {
  platform::audio::AudioSystem headless{{.output = platform::audio::AudioOutput::Silent}};
  Mixer heard;
  for (Mixer* mixer : {&heard, &headless.mixer()}) {
    const bool pulled = mixer == &heard;
    const SourceHandle source = mixer->CreateSource();
    // Made anew for each mixer, so both counts start at 0 in each round.
    CountedClip assigned, once;
    mixer->SetClip(source, assigned.clip);
    mixer->Play(source);
    mixer->PlayOnce(source, once.clip);
    // For the pulled mixer, starting a voice has already made both clips. For the headless one
    // nothing has been made yet.
    EXPECT_EQ(*assigned.made + *once.made, pulled ? 2 : 0) << "pulled " << pulled;
    EXPECT_TRUE(mixer->IsPlaying(source)) << "a clip's length is known before its samples";

    // Mixing needs the samples, so by now the headless mixer has made them too: 0.25 + 0.25.
    EXPECT_NEAR(MixLeft(*mixer, 1)[0], 0.5f, kTolerance) << "pulled " << pulled;
    // Starting the same clips again must use the samples already made, so the counts below stay at
    // 1.
    mixer->Play(source);
    mixer->PlayOnce(source, once.clip);
    MixLeft(*mixer, 1);
    EXPECT_EQ(*assigned.made, 1) << "pulled " << pulled;
    EXPECT_EQ(*once.made, 1) << "pulled " << pulled;
  }
}
