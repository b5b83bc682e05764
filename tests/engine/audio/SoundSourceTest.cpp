// The scene component over the mixer: scene fields, lifecycle, and what the listener hears.
#include "engine/audio/SoundSource.h"

#include "AudioTestSupport.h"
#include "engine/core/SceneObject.h"
#include "engine/core/World.h"
#include "support/EngineTest.h"

namespace {

using audio_test::Constant;
using audio_test::MixLeft;
using platform::audio::AudioOutput;
using platform::audio::AudioSystem;
using platform::audio::SoundSource;

constexpr float kTolerance = 1e-6f;

// Registers the audio component types through its constructor. The constant below runs it during
// start-up, before a test loads a scene that names those types.
struct Registration {
  Registration() { platform::audio::RegisterAudioTypes(); }
};
const Registration registration;

// An engine test with an audio system beside it. The system is Silent, so the tests move the sound
// forward themselves by calling MixLeft on its mixer.
class SoundSourceTest : public velkaro_test::EngineTest {
protected:
  // One frame lets every pending first-activation step run: the engine's teardown does not yet cope
  // with components that never started.
  void TearDown() override { Frames(1); }

  // As a member it is built after the EngineTest base and destroyed before it.
  AudioSystem audio{{.output = AudioOutput::Silent}};
  platform::audio::Mixer& mixer() { return audio.mixer(); }
};

TEST_F(SoundSourceTest, SceneFieldsReachTheMixerAndTheMusicIgnoresTheListener) {
  ASSERT_TRUE(engine().scenes().LoadNow("Sounds"));
  auto* music = world().FindPath("Music")->Get<SoundSource>();
  auto* sound = world().FindPath("Sound")->Get<SoundSource>();
  ASSERT_NE(music, nullptr);
  ASSERT_NE(sound, nullptr);

  EXPECT_TRUE(music->IsPlaying()) << "playWhenEnabled starts it with the scene";
  EXPECT_EQ(music->clip(), audio.clips().Find("music"));
  EXPECT_TRUE(music->loop());
  EXPECT_EQ(sound->pitch(), 3.0f) << "a pitch from data is clamped like a set one";
  EXPECT_FALSE(sound->IsPlaying());

  platform::audio::SetListenerVolume(0.0f);
  // A single music sample may happen to be zero, so a longer stretch is searched for one that
  // isn't.
  const auto heard = MixLeft(mixer(), 4096);
  EXPECT_TRUE(std::any_of(heard.begin(), heard.end(), [](float s) { return s != 0.0f; }))
      << "sound off leaves the music playing";
  // The music ignores the listener volume, so its own volume is what silences it.
  music->SetVolume(0.0f);
  for (float sample : MixLeft(mixer(), 512)) ASSERT_EQ(sample, 0.0f);
}

TEST_F(SoundSourceTest, UnknownClipNameIsLoggedOnceWithTheObjectPath) {
  ASSERT_TRUE(engine().scenes().LoadNow("Sounds"));
  // The count is taken after loading; playing the source afterwards finds no clip and starts
  // nothing.
  EXPECT_EQ(log_.Count("Horn: SoundSource has no clip named \"no-such-sound\""), 1);
  auto* horn = world().FindPath("Horn")->Get<SoundSource>();
  horn->Play();
  EXPECT_FALSE(horn->IsPlaying());
}

TEST_F(SoundSourceTest, PlayOnceOverlapsAtTheSourcesVolumeAndPitch) {
  auto& source = world().Create("effects").Add<SoundSource>();
  source.SetVolume(0.5f);
  source.SetPitch(2.0f);
  source.PlayOnce(Constant(0.2f, 100));
  source.PlayOnce(Constant(0.2f, 100), 0.5f);
  const auto out = MixLeft(mixer(), 60);
  // Source volume applies to both voices and the second also has its own scale: 0.1 + 0.05 = 0.15.
  EXPECT_NEAR(out[0], 0.2f * 0.5f + 0.2f * 0.5f * 0.5f, kTolerance);
  EXPECT_EQ(out[50], 0.0f) << "pitch 2 ends 100 frames after 50";
}

TEST_F(SoundSourceTest, PlayAndStopAreReachableByName) {
  auto& object = world().Create("button");
  auto& source = object.Add<SoundSource>();
  source.SetClip(Constant(0.2f, 100));
  // Message returns true when the object has something that answers to the name, so this checks
  // the lookup as well as the effect.
  EXPECT_TRUE(object.Message("Play"));
  EXPECT_TRUE(source.IsPlaying());
  EXPECT_TRUE(object.Message("Stop"));
  EXPECT_FALSE(source.IsPlaying());
}

TEST_F(SoundSourceTest, DeactivatingStopsAndDestroyingFreesTheSource) {
  auto& object = world().Create("horn");
  auto& source = object.Add<SoundSource>();
  source.SetClip(Constant(0.2f, 1000));
  source.SetLoop(true);
  source.Play();
  ASSERT_TRUE(source.IsPlaying());
  // Deactivating ends the loop at once, and the calls to Play and PlayOnce that follow must be
  // ignored until the object is active again.
  object.SetActive(false);
  EXPECT_FALSE(source.IsPlaying());
  source.Play();
  source.PlayOnce(Constant(0.2f, 100));
  EXPECT_FALSE(source.IsPlaying()) << "an inactive object plays nothing";
  for (float sample : MixLeft(mixer(), 64)) ASSERT_EQ(sample, 0.0f);

  object.SetActive(true);
  // Playing again gives the destruction below a looping sound to end; without it the silence would
  // prove nothing.
  source.Play();
  world().Destroy(object);
  Frames(1);
  for (float sample : MixLeft(mixer(), 64)) ASSERT_EQ(sample, 0.0f) << "the destroyed object's sound ended";
}

// The inner system is created while the fixture's one exists, and the new source plays through it.
// When the block ends, that mixer is gone, but the world still owns the component, so the pointer
// stays usable. Its calls must then neither reach the old mixer nor start anything in the outer
// one.
TEST_F(SoundSourceTest, ASourceOutlivingItsAudioSystemStaysSilentAndSafe) {
  SoundSource* source = nullptr;
  {
    AudioSystem inner{{}};
    source = &world().Create("orphan").Add<SoundSource>();
    source->SetClip(Constant(0.2f, 100));
    source->Play();
    EXPECT_TRUE(source->IsPlaying());
  }
  EXPECT_FALSE(source->IsPlaying()) << "the outer system's mixer never had this source";
  source->SetVolume(0.3f);
  EXPECT_EQ(source->volume(), 0.3f) << "settings are kept without a mixer";
  source->Play();
  for (float sample : MixLeft(mixer(), 64)) ASSERT_EQ(sample, 0.0f);
}

}  // namespace
