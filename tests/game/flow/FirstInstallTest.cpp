// A first install played end to end: consent, the main menu, runs through the loading screen and
// the shop, two crashes, a rewarded video and a purchase; then a second start of the consent
// screen. Checked as the player sees it and as the preference file and the kits' files hold it.
#include "support/ShippedGameTest.h"

#include "game/flow/GameController.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/kits/Kits.h"
#include "engine/kits/RecordingNetworkConsent.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "game/vehicles/Car.h"

#include <gmock/gmock.h>

#include <chrono>

namespace {

using platform::Prefs;

constexpr const char* kBest = "CanvasMenu/Top/BestPanel/Text";
constexpr const char* kCoins = "CanvasMenu/Top/CoinPanel/Text";
constexpr const char* kMusicLabel = "CanvasMenu/Bottom/MusicButton/Text";
constexpr const char* kPrice = "CanvasShop/Base/Select/Text";
constexpr const char* kShopMoney = "CanvasShop/Base/Money/Text";

class FirstInstallTest : public velkaro_test::ShippedGameTest {
protected:
  platform::SceneObject* Player() { return world().FindByTag("Player"); }
  platform::audio::SoundSource* Music() {
    platform::SceneObject* music = world().FindByTag("Music");
    return music ? music->Get<platform::audio::SoundSource>() : nullptr;
  }
  bool Shown(const std::string& path) {
    platform::SceneObject* object = world().FindPath(path);
    return object && object->activeInHierarchy();
  }
  // Whether a press at the centre of `path` reaches its button (nothing covers it).
  bool Reachable(const std::string& path) {
    platform::SceneObject* target = world().FindPath(path);
    if (!target) return false;
    platform::ui::PixelRect rect = platform::ui::RectOfObject(*target, {1280, 720});
    platform::SceneObject* hit = platform::ui::HitTest({1280, 720}, {rect.x + rect.width / 2, rect.y + rect.height / 2});
    return platform::ui::TargetOf(hit).button.get() == target->Get<platform::ui::UiButton>();
  }

  // Plays from the shop's PLAY! to the game-over screen: a few seconds of driving, then the car's
  // health goes to 0. The score is banked on top of the coins held at the crash. Returns the score.
  int DriveAndCrash() {
    if (!Tap("CanvasShop/Base/Select")) return -1;
    if (!RunUntil([&] { return Player() != nullptr; }, "the player's car")) return -1;
    Seconds(3);
    Velkaro::Car* car = Player() ? Player()->Get<Velkaro::Car>() : nullptr;
    if (!car) {
      ADD_FAILURE() << "the car is gone before the crash";
      return -1;
    }
    const int coinsAtCrash = Prefs().GetInt("Money", 0);
    car->ChangeHealth(-car->health);
    if (!RunUntil([&] { return Shown("CanvasGameOver"); }, "the game-over screen")) return -1;
    const int score = std::stoi(Text("CanvasGameOver/Base/TextScore"));
    EXPECT_EQ(Prefs().GetInt("Money", 0), coinsAtCrash + score) << "the score is banked as coins";
    return score;
  }
  // Waits for the gameplay scene to be replaced by a fresh copy of itself and to draw its first frame.
  bool WaitForFreshScene(const platform::Ref<Velkaro::GameController>& previous) {
    if (!RunUntil([&] { return !previous && Scene() == "GamePlay"; }, "a fresh run scene")) return false;
    Frames(1);
    return true;
  }
};

TEST_F(FirstInstallTest, ConsentRunsRewardAndPurchaseAreKeptAndReported) {
  Launch("Launch");

  // First launch: the consent dialog covers the title.
  EXPECT_TRUE(Shown("Consent/Dialog"));
  EXPECT_FALSE(Reachable("CanvasTitle/Start"));

  // The privacy options fetch the policy and show it as plain text, then offer their answers.
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Options"));
  ASSERT_TRUE(RunUntil([&] { return Shown("PrivacyOptions/Panel/Base/Accept"); }, "the policy text"));
  EXPECT_EQ(Text("PrivacyOptions/Panel/Base/Heading"), "Consent Required!");
  EXPECT_EQ(Text("PrivacyOptions/Panel/Base/Body"), "Velkaro Chase privacy policy\nWe count runs and show ads.");
  EXPECT_TRUE(Shown("PrivacyOptions/Panel/Base/Decline"));
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Policy"));
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Accept"));
  EXPECT_FALSE(Shown("PrivacyOptions"));
  EXPECT_FALSE(Shown("Consent/Dialog")) << "the answer closed the dialog too";
  ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Terms"));
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
  EXPECT_FALSE(Shown("Consent/Dialog"));
  EXPECT_EQ(device_.openedUrls, (std::vector<std::string>{"https://example.com/velkaro-chase/privacy-policy.html",
                                                          "https://example.com/velkaro-chase/terms"}));
  auto* networks = dynamic_cast<platform::kits::RecordingNetworkConsent*>(platform::kits::Kits().networkConsent);
  ASSERT_NE(networks, nullptr);
  const std::vector<std::string> accepted{"first.consent=true", "second.gdprRequired=true", "third.status=accepted",
                                          "second.consentString=1"};
  std::vector<std::string> twice = accepted;
  twice.insert(twice.end(), accepted.begin(), accepted.end());
  EXPECT_EQ(networks->calls, twice) << "each screen's answer reaches the networks";

  // The main menu of a first launch, with the music that then plays across scenes.
  ASSERT_TRUE(WaitForScene("StartMenu"));
  EXPECT_EQ(Text(kBest), "0");
  EXPECT_EQ(Text(kCoins), "0");
  EXPECT_EQ(Text(kMusicLabel), "MUSIC:ON");
  EXPECT_EQ(Text("CanvasMenu/Bottom/SoundButton/Text"), "SOUND:ON");
  platform::Ref<platform::audio::SoundSource> music(Music());
  ASSERT_TRUE(music);
  EXPECT_TRUE(music->IsPlaying());

  // Play goes through the loading screen to the shop; the first car is owned.
  ASSERT_TRUE(Tap("CanvasMenu/Center/Play"));
  ASSERT_TRUE(WaitForScene("Loading"));
  ASSERT_TRUE(WaitForScene("GamePlay"));
  EXPECT_TRUE(Shown("CanvasShop"));
  EXPECT_EQ(Text(kPrice), "PLAY!");
  EXPECT_TRUE(music && music->IsPlaying()) << "the menu's music goes on";

  // A run, a crash, the game-over screen, and the restart: a fresh run scene.
  const int firstScore = DriveAndCrash();
  ASSERT_GE(firstScore, 1);
  EXPECT_EQ(Text("CanvasGameOver/Base/TextHighScore"), std::to_string(firstScore));
  platform::Ref<Velkaro::GameController> firstController(world().FindFirst<Velkaro::GameController>());
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Restart"));
  ASSERT_TRUE(WaitForFreshScene(firstController));
  EXPECT_TRUE(Shown("CanvasShop"));
  EXPECT_FALSE(Shown("CanvasGameOver"));

  // The second crash is the second failure: an interstitial is shown; then the menu button.
  const int secondScore = DriveAndCrash();
  ASSERT_GE(secondScore, 1);
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("HandleAdOpened event received"); }, "the interstitial"));
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Menu"));
  ASSERT_TRUE(WaitForScene("StartMenu"));
  const int best = std::max(firstScore, secondScore);
  const int banked = Prefs().GetInt("Money", 0);
  EXPECT_EQ(Text(kBest), std::to_string(best));
  EXPECT_EQ(Text(kCoins), std::to_string(banked));

  // A watched video: 200 coins stored at once, the balance shown a moment later.
  ASSERT_TRUE(Tap("CanvasMenu/Center/Video"));
  ASSERT_TRUE(RunUntil([&] { return Prefs().GetInt("Money", 0) == banked + 200; }, "the reward"));
  EXPECT_TRUE(Shown("RewardCelebration"));
  EXPECT_EQ(Text(kCoins), std::to_string(banked));
  ASSERT_TRUE(RunUntil([&] { return Text(kCoins) == std::to_string(banked + 200); }, "the new balance"));
  ASSERT_TRUE(RunUntil([&] { return !Shown("RewardCelebration"); }, "the end of the celebration"));

  // A purchase with coins set for it, then a run with the new car, left through the pause menu.
  Prefs().SetInt("Money", 1000);
  ASSERT_TRUE(Tap("CanvasMenu/Center/Play"));
  ASSERT_TRUE(WaitForScene("GamePlay"));
  EXPECT_EQ(Text(kShopMoney), "1000$");
  ASSERT_TRUE(Tap("CanvasShop/Base/Next"));
  EXPECT_EQ(Text(kPrice), "600$");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  ASSERT_TRUE(RunUntil([&] { return Text(kPrice) == "PLAY!"; }, "the bought car"));
  EXPECT_EQ(Text(kShopMoney), "400$");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  ASSERT_TRUE(RunUntil([&] { return Player() != nullptr; }, "the bought car's run"));
  EXPECT_EQ(Player()->name(), "Roadrunner copy");
  Seconds(2);
  ASSERT_TRUE(Tap("CanvasGame/PauseButton"));
  ASSERT_TRUE(Tap("CanvasPause/Base/Menu"));
  ASSERT_TRUE(WaitForScene("StartMenu"));

  // Music off; the ad demo's analytics event is refused: consent is read when the screen starts.
  ASSERT_TRUE(Tap("CanvasMenu/Bottom/MusicButton"));
  EXPECT_EQ(Text(kMusicLabel), "MUSIC:OFF");
  EXPECT_EQ(Music()->volume(), 0);
  EXPECT_FALSE(Shown("CanvasMenu/Bottom/AdDemo")) << "a developer's button";
  Launch("AdDemo");  // as --scene AdDemo opens it
  ASSERT_TRUE(Tap("Canvas/SendAnalytics"));
  EXPECT_EQ(log_.Count("Consent Not Accepted"), 1);
  EXPECT_TRUE(JsonLines("analytics.jsonl").empty());

  // The consent screen's next start: no dialog, the title leads on; the menu keeps one music, off.
  Launch("Launch");
  EXPECT_FALSE(Shown("Consent/Dialog"));
  ASSERT_TRUE(Tap("CanvasTitle/Start"));
  ASSERT_TRUE(WaitForScene("StartMenu"));
  Frames(1);
  EXPECT_EQ(world().FindAllByTag("Music").size(), 1u);
  EXPECT_EQ(Text(kMusicLabel), "MUSIC:OFF");
  EXPECT_EQ(Music()->volume(), 0);
  Launch("AdDemo");
  ASSERT_TRUE(Tap("Canvas/SendAnalytics"));

  std::unique_ptr<platform::PreferenceStore> stored = StoredPreferences();
  struct Key {
    const char* name;
    int value;
  } keys[] = {
      {"ConsentAccepted", 1}, {"ConsentValue", 2}, {"Money", 400},          {"CurrentCar", 1},
      {"Roadrunner copy", 1}, {"BestScore", best},  {"GamePlayHighScore", best},
      {"PlayingCount", 3},    {"FailingCount", 2},  {"levelFailCount", 0},
  };
  for (const Key& key : keys) {
    EXPECT_TRUE(stored->HasKey(key.name)) << key.name;
    EXPECT_EQ(stored->GetInt(key.name, -1), key.value) << key.name;
  }
  EXPECT_EQ(stored->GetFloat("MusicVolume", -1), 0);

  std::vector<nlohmann::json> analytics = JsonLines("analytics.jsonl");
  ASSERT_EQ(analytics.size(), 1u);
  EXPECT_EQ(analytics[0]["event"], "level_completed_1_1");

  std::vector<int> startedLevels;
  int finished = 0;
  for (const nlohmann::json& report : JsonLines("publisher.jsonl")) {
    if (report["report"] == "game_started") startedLevels.push_back(report["level"].get<int>());
    if (report["report"] == "game_finished") {
      ++finished;
      EXPECT_EQ(report["levelComplete"], false);
      EXPECT_EQ(report["score"], 0);
    }
  }
  EXPECT_EQ(startedLevels, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(finished, 2);

  // Each start re-armed the one reminder a day ahead.
  std::vector<platform::kits::ScheduledNotification> reminders = platform::kits::Kits().notifications->Pending();
  ASSERT_EQ(reminders.size(), 1u);
  EXPECT_EQ(reminders[0].request.id, 1234);
  EXPECT_EQ(reminders[0].request.delaySeconds, 24 * 3600);
  EXPECT_EQ(reminders[0].request.message, "Your car is fuelled and the chasers are waiting. Back for one more run?");
  const auto now = std::chrono::duration_cast<std::chrono::seconds>(
                       std::chrono::system_clock::now().time_since_epoch()).count();
  EXPECT_NEAR(double(reminders[0].dueUtcSeconds - now), 24 * 3600, 120);

  EXPECT_THAT(Problems(), ::testing::IsEmpty());
}

}  // namespace
