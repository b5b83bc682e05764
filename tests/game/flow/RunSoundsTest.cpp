// What a run sounds like, heard through the mixer of the shipped game: the plays it starts (recorded
// by the mixer's play listener) and the samples it renders.
#include "support/ShippedGameTest.h"

#include "support/GameFixture.h"

#include "engine/audio/SoundSource.h"
#include "game/flow/RunSounds.h"
#include "game/vehicles/Car.h"

#include <algorithm>
#include <cmath>

namespace {

using platform::audio::PlayStarted;

class RunSoundsTest : public velkaro_test::ShippedGameTest {
protected:
  RunSoundsTest() {
    mixer().SetPlayListener([this](const PlayStarted& started) { plays_.push_back(started); });
  }
  ~RunSoundsTest() override { mixer().SetPlayListener({}); }

  static platform::audio::Mixer& mixer() { return velkaro_test::SilentAudio().mixer(); }

  // Launches the gameplay scene, starts a run with the shop's first car and waits out the start delay;
  // the music is stopped, so what the mixer renders is the run's own sound.
  void StartRun() {
    Launch("GamePlay");
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    Seconds(1.5f);
    ASSERT_NE(player(), nullptr);
    At("Music")->Get<platform::audio::SoundSource>()->Stop();
  }
  Velkaro::Car* player() {
    platform::SceneObject* car = world().FindByTag("Player");
    return car ? car->Get<Velkaro::Car>() : nullptr;
  }
  platform::SceneObject& Place(const std::string& templateName, platform::Vec3 at) {
    platform::SceneObject* source = world().Resolve(engine().scenes().Template(templateName));
    EXPECT_NE(source, nullptr) << templateName;
    return world().Copy(*source, at);
  }
  // Something placed `ahead` units in front of the player's car.
  platform::Vec3 Ahead(float ahead) {
    const platform::Transform& car = player()->transform();
    return car.position() + car.forward() * ahead;
  }
  // The plays of `clip` since the last Clear.
  std::vector<PlayStarted> PlaysOf(const std::string& clip) const {
    std::vector<PlayStarted> found;
    std::copy_if(plays_.begin(), plays_.end(), std::back_inserter(found),
                 [&](const PlayStarted& p) { return p.clip == clip; });
    return found;
  }
  // The loudest sample of the next tenth of a second the mixer renders.
  static float Loudest() {
    std::vector<float> buffer(2 * platform::audio::kMixRate / 10);
    mixer().Mix(buffer.data(), int(buffer.size() / 2));
    float peak = 0;
    for (float sample : buffer) peak = std::max(peak, std::fabs(sample));
    return peak;
  }
  platform::audio::SoundSource& EngineSource() { return *At("EngineSound")->Get<platform::audio::SoundSource>(); }

  std::vector<PlayStarted> plays_;
};

TEST_F(RunSoundsTest, PickupsRamsObstaclesAndDeathsEachPlayTheirSound) {
  StartRun();
  ASSERT_FALSE(PlaysOf("engine").empty());
  EXPECT_TRUE(PlaysOf("engine").front().loop);
  player()->health = 1000;  // outlives every hit below
  struct Case {
    const char* templateName;
    const char* clip;
  };
  for (const Case& c : {Case{"CoinItem", "coin"}, Case{"ScoreItem", "gem"}, Case{"HealthItem", "heal"},
                        Case{"BoostItem", "boost"}, Case{"Cone", "thud"}}) {
    plays_.clear();
    Place(c.templateName, player()->transform().position());
    Frames(3);
    ASSERT_EQ(PlaysOf(c.clip).size(), 1u) << c.templateName;
    EXPECT_GT(PlaysOf(c.clip).front().gain, 0.3f) << c.templateName;
  }

  // A ram sounds from both cars, the truck's heavier blow the louder; the truck then dies with a blast.
  plays_.clear();
  Place("EnemyTruck", player()->transform().position()).Get<Velkaro::Car>()->health = 1;
  Frames(3);
  std::vector<PlayStarted> rams = PlaysOf("crash");
  ASSERT_EQ(rams.size(), 2u);
  EXPECT_NE(rams[0].gain, rams[1].gain) << "the rams of damage 1 and 2 sound alike";
  Seconds(1);
  EXPECT_EQ(PlaysOf("explosion").size(), 1u);
}

TEST_F(RunSoundsTest, TheEngineRisesWithSpeedAndASirenSwellsAsItsChaserCloses) {
  StartRun();
  Frames(10);
  float cruising = EngineSource().pitch();
  EXPECT_TRUE(EngineSource().IsPlaying());
  player()->StartBoost();
  Frames(10);
  EXPECT_GT(EngineSource().pitch(), cruising * 1.2f) << "a boost is heard";

  platform::SceneObject& chaser = Place("EnemyCar", Ahead(40));
  auto* siren = chaser.Get<platform::audio::SoundSource>();
  auto closeTo = [&](float distance) {
    chaser.transform().SetPosition(Ahead(distance));
    Frames(1);
    return std::pair{siren->volume(), siren->pitch()};
  };
  auto far = closeTo(40);
  auto near = closeTo(8);
  EXPECT_TRUE(siren->IsPlaying());
  EXPECT_GT(near.first, 2 * far.first);
  EXPECT_GT(near.second, far.second);
  EXPECT_EQ(closeTo(100).first, 0) << "a chaser out of hearing is silent";
}

TEST_F(RunSoundsTest, ThePauseSilencesTheRunAndStartsNothing) {
  StartRun();
  Place("EnemyCar", Ahead(10));
  Frames(5);
  EXPECT_GT(Loudest(), 0.01f) << "a run under way is heard";
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  Frames(2);
  plays_.clear();
  EXPECT_EQ(Loudest(), 0) << "the engine and the siren hold with the pause";
  Velkaro::PlayRunSound(platform::audio::ClipAsset(velkaro_test::SilentAudio().clips().Find("coin")), 1,
                        player()->transform().position());
  Frames(30);
  EXPECT_TRUE(plays_.empty()) << plays_.front().clip << " started while paused";
  EXPECT_EQ(Loudest(), 0);
}

TEST_F(RunSoundsTest, WithTheSoundSwitchedOffARunIsSilent) {
  platform::Prefs().SetFloat("SoundVolume", 0);
  StartRun();
  Place("EnemyCar", Ahead(10));
  Place("CoinItem", player()->transform().position());
  Frames(5);
  ASSERT_FALSE(PlaysOf("coin").empty());
  for (const PlayStarted& play : plays_) {
    if (play.clip == "music") continue;  // the music has a switch of its own
    EXPECT_EQ(play.gain, 0) << play.clip;
  }
  EXPECT_EQ(Loudest(), 0);
}

}  // namespace
