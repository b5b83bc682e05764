// The two consent screens of the launch scene answered in every order a player can, each followed by
// a restart: what the ads simulator was asked (ads.jsonl), what the preference file keeps, and what the
// mediated networks and the social SDK were told.
#include "support/ShippedGameTest.h"

#include "game/flow/WindowFocus.h"
#include "engine/kits/Kits.h"
#include "engine/kits/RecordingNetworkConsent.h"
#include "game/services/ConsentScript.h"

#include <chrono>
#include <thread>

namespace {

using Lines = std::vector<std::string>;
using nlohmann::json;

// Plays the launch scene through taps and restarts, then checks the outcome in the recorded ad
// calls, the stored preferences and the calls made to the networks and the social SDK. Tests note
// the number of ad calls before an answer and judge the loads made from that index on, so earlier
// loads do not blur the result. Restart followed by Launch stands for the next start of the game,
// which must act on what the previous one stored. A stored pair of 2 and 1 is an acceptance, 1 and
// 0 a refusal.
constexpr const char* kDialog = "Consent/Dialog";
constexpr const char* kPanel = "PrivacyOptions/Panel";
// One answer makes these four setter calls in this order, and the lists are compared whole.
const Lines kAccepted{"first.consent=true", "second.gdprRequired=true", "third.status=accepted",
                      "second.consentString=1"};
const Lines kDenied{"first.consent=false", "second.gdprRequired=false", "third.status=denied",
                    "second.consentString=0"};

class ConsentFlowTest : public velkaro_test::ShippedGameTest {
protected:
  bool Shown(const std::string& path) {
    platform::SceneObject* object = world().FindPath(path);
    // An object missing from the scene counts as not shown, the same as an inactive one.
    return object && object->activeInHierarchy();
  }

  /// "Privacy options" on the dialog, until the panel offers its answers.
  [[nodiscard]] bool OpenPrivacyOptions() {
    // The wait matters because the answers are not there at once after the tap. If the tap fails,
    // && skips the wait.
    return Tap("Consent/Dialog/Base/Options") &&
           RunUntil([&] { return Shown("PrivacyOptions/Panel/Base/Accept"); }, "the privacy options' answers");
  }

  std::vector<json> AdCalls() { return JsonLines("ads.jsonl"); }

  /// Waits until the interstitial and the rewarded video have each been loaded since call `since`;
  /// returns whether every load since then asked for non-personalised ads (false: none did; a mix
  /// fails the test).
  bool FullScreenLoadsSince(size_t since, bool& nonPersonalised) {
    // Declared outside the lambda so that the loads found by the last poll can be examined after
    // the wait.
    std::vector<json> loads;
    auto both = [&] {
      // The condition runs many times; without the reset, loads from earlier polls would be
      // counted again.
      loads.clear();
      std::vector<json> calls = AdCalls();
      for (size_t i = since; i < calls.size(); ++i) {
        if (calls[i]["call"] == "load") loads.push_back(calls[i]);
      }
      auto has = [&](const char* format) {
        return std::any_of(loads.begin(), loads.end(), [&](const json& load) { return load["format"] == format; });
      };
      return has("interstitial") && has("rewarded_video");
    };
    // On a timeout the output argument is left untouched, so a caller must test the return value
    // first.
    if (!RunUntil(both, "an interstitial and a rewarded-video load")) return false;
    const json npa = {{"npa", "1"}};
    size_t flagged = std::count_if(loads.begin(), loads.end(), [&](const json& load) { return load["extras"] == npa; });
    // Extras must be exactly {"npa": "1"} or empty; another key beside "npa" is reported. Reading
    // a missing key through a const json is undefined, so a load record has to carry "extras".
    for (const json& load : loads) {
      if (load["extras"] != npa && !load["extras"].empty()) ADD_FAILURE() << "unexpected extras: " << load.dump();
    }
    // One flagged load out of two fails the test here. ADD_FAILURE does not return, so the output
    // is still set, to false for such a mix.
    if (flagged != 0 && flagged != loads.size()) ADD_FAILURE() << "some loads personalised, some not";
    nonPersonalised = flagged == loads.size();
    return true;
  }
  void ExpectLoadsSince(size_t since, bool nonPersonalised) {
    // Starts as the opposite of the expected value, so a result that was never written cannot
    // pass. The ASSERT below leaves only this helper, not the calling test.
    bool flagged = !nonPersonalised;
    ASSERT_TRUE(FullScreenLoadsSince(since, flagged));
    EXPECT_EQ(flagged, nonPersonalised) << (nonPersonalised ? "personalised loads" : "loads with \"npa\"");
  }
  /// Runs frames for `seconds` of real time: long enough for the quick simulator to load if it was asked.
  void RealSeconds(double seconds) {
    // A steady clock keeps the wait right even if the system time is changed meanwhile.
    const auto end = std::chrono::steady_clock::now() + std::chrono::duration<double>(seconds);
    ASSERT_TRUE(RunUntil([&] { return std::chrono::steady_clock::now() >= end; }, "time to pass"));
  }

  /// Both consent keys as the next launch reads them; -1 for a key not stored.
  std::pair<int, int> StoredAnswer() {
    std::unique_ptr<platform::PreferenceStore> stored = StoredPreferences();
    // The -1 default keeps a missing key apart from a stored 0, which is a refusal in
    // "ConsentAccepted".
    return {stored->GetInt("ConsentValue", -1), stored->GetInt("ConsentAccepted", -1)};
  }
  /// What the three networks were told last (their four setters).
  Lines NetworksToldLast() {
    auto* networks = dynamic_cast<platform::kits::RecordingNetworkConsent*>(platform::kits::Kits().networkConsent);
    // With fewer than four calls it returns what there is, so an unanswered launch gives an empty
    // list. If the kit is not the recorder, the marker text matches none of the expected lists.
    if (!networks || networks->calls.size() < 4) return networks ? networks->calls : Lines{"<no recording>"};
    return Lines(networks->calls.end() - 4, networks->calls.end());
  }
};

TEST_F(ConsentFlowTest, OptionsAcceptThenReopenedDialogNoLeavesEveryLaterRequestNonPersonalised) {
  Launch("Launch");
  ASSERT_TRUE(OpenPrivacyOptions());
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Accept"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_FALSE(Shown(kDialog)) << "the answer closed the dialog too";
  ExpectLoadsSince(0, false);
  EXPECT_EQ(StoredAnswer(), std::make_pair(2, 1));
  EXPECT_EQ(NetworksToldLast(), kAccepted);

  // Taken after the first answer's loads and before the refusal; otherwise the personalised loads
  // would be mixed with the new ones.
  const size_t answered = AdCalls().size();
  ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
  ASSERT_TRUE(Tap("Consent/Dialog/Base/No"));
  ExpectLoadsSince(answered, true);
  EXPECT_EQ(StoredAnswer(), std::make_pair(1, 0));
  EXPECT_EQ(NetworksToldLast(), kDenied);

  // The back key in the menu shows an interstitial: the one loaded after the refusal.
  ASSERT_TRUE(WaitForScene("StartMenu"));
  PlayScript("1 key Escape");
  ASSERT_TRUE(RunUntil([&] { return log_.Contains("HandleAdOpened event received"); }, "the interstitial"));
  // Keeps the last ad that was really shown. If there was none, it stays null and the two checks
  // below fail instead of crashing.
  json show;
  for (const json& call : AdCalls()) {
    if (call["call"] == "show" && call["shown"] == true) show = call;
  }
  EXPECT_EQ(show["format"], "interstitial");
  EXPECT_EQ(show["extras"], json({{"npa", "1"}}));

  Restart();
  // Counted after the restart but before the launch, so one call made by the launch itself would
  // show.
  const size_t restarted = AdCalls().size();
  Launch("Launch");
  EXPECT_TRUE(Shown(kDialog)) << "after a refusal the dialog asks again";
  // An absence can be proved only by giving a wrongly requested load enough real time to appear in
  // the record.
  RealSeconds(0.3);
  EXPECT_EQ(AdCalls().size(), restarted) << "no ad is asked for before an answer";
  EXPECT_EQ(StoredAnswer(), std::make_pair(1, 0));
}

TEST_F(ConsentFlowTest, DialogYesThenOptionsDeclineOnALaterLaunchTakesEffectAtOnce) {
  Launch("Launch");
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
  ExpectLoadsSince(0, false);
  EXPECT_EQ(StoredAnswer(), std::make_pair(2, 1));
  EXPECT_EQ(NetworksToldLast(), kAccepted);
  ASSERT_TRUE(WaitForScene("StartMenu"));

  Restart();
  size_t launched = AdCalls().size();
  Launch("Launch");
  EXPECT_FALSE(Shown(kDialog));
  EXPECT_TRUE(ConsentScript::consentValue) << "analytics are sent after a stored yes";
  // No tap precedes this: the stored acceptance alone must start the loads.
  ExpectLoadsSince(launched, false);

  ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
  ASSERT_TRUE(OpenPrivacyOptions());
  // The launch above has already loaded personalised ads; counting from here leaves them out.
  const size_t answered = AdCalls().size();
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Decline"));
  ExpectLoadsSince(answered, true);
  EXPECT_EQ(StoredAnswer(), std::make_pair(1, 0));
  EXPECT_EQ(NetworksToldLast(), kDenied);
  // Checked before the restart, so the refusal has to change the running game and not just the
  // stored keys.
  EXPECT_FALSE(ConsentScript::consentValue) << "a refusal stops analytics at once";

  Restart();
  launched = AdCalls().size();
  Launch("Launch");
  EXPECT_TRUE(Shown(kDialog)) << "the refusal is what the dialog reads";
  EXPECT_FALSE(ConsentScript::consentValue);
  RealSeconds(0.3);
  EXPECT_EQ(AdCalls().size(), launched);
}

TEST_F(ConsentFlowTest, OptionsOpenedAndClosedUnansweredChangeNothing) {
  Launch("Launch");
  ASSERT_TRUE(OpenPrivacyOptions());
  EXPECT_EQ(Text("PrivacyOptions/Panel/Base/Body"), "Velkaro Chase privacy policy\nWe count runs and show ads.");
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Back"));
  EXPECT_FALSE(Shown(kPanel));
  EXPECT_TRUE(Shown(kDialog));
  RealSeconds(0.3);
  EXPECT_TRUE(AdCalls().empty()) << "no ad is asked for before an answer";
  // Both keys are still missing, so closing the panel with Back is not recorded as a refusal.
  EXPECT_EQ(StoredAnswer(), std::make_pair(-1, -1));
  EXPECT_EQ(NetworksToldLast(), Lines{});
  // Regaining focus is the resume that activates the social SDK once consent is stored; here it
  // must do nothing.
  Velkaro::OnWindowFocusChanged(true);
  EXPECT_EQ(kits_->social().InitializeCalls(), 0) << "nothing reaches the social SDK before an answer";

  ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
  ExpectLoadsSince(0, false);
  ASSERT_TRUE(WaitForScene("StartMenu"));
  Restart();
  Launch("Launch");
  EXPECT_FALSE(Shown(kDialog));
  EXPECT_EQ(StoredAnswer(), std::make_pair(2, 1));
}

TEST_F(ConsentFlowTest, StoredAcceptanceActivatesTheSocialSdkOnceAtLaunchAndAtEveryResume) {
  // Both keys are needed: "ConsentValue" 2 without "ConsentAccepted" makes the dialog ask again,
  // as the last test shows.
  platform::Prefs().SetInt("ConsentValue", 2);
  platform::Prefs().SetInt("ConsentAccepted", 1);
  Launch("Launch");
  EXPECT_EQ(kits_->social().Activations(), 1);
  ExpectLoadsSince(0, false);

  // Opening the options answers nothing: the panel waits for the player.
  ASSERT_TRUE(Tap("CanvasTitle/Privacy"));
  ASSERT_TRUE(OpenPrivacyOptions());
  // Gives the panel thirty frames in which a stored acceptance could wrongly answer it and close
  // it.
  Frames(30);
  EXPECT_TRUE(Shown(kPanel));
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Back"));
  // Answering yes again must not activate the SDK a second time; the count below is still 1.
  ASSERT_TRUE(Tap("Consent/Dialog/Base/Yes"));
  ASSERT_TRUE(WaitForScene("StartMenu"));
  ASSERT_TRUE(Tap("CanvasMenu/Center/Play"));
  ASSERT_TRUE(WaitForScene("GamePlay"));
  EXPECT_EQ(kits_->social().Activations(), 1) << "once, whichever screens the player passes";

  // Losing and then regaining focus is one resume, which adds one activation.
  Velkaro::OnWindowFocusChanged(false);
  Velkaro::OnWindowFocusChanged(true);
  EXPECT_EQ(kits_->social().Activations(), 2) << "the game came back";
}

TEST_F(ConsentFlowTest, AnAcceptanceTheDialogNeverConfirmedIsAskedAgainAndStartsNothing) {
  platform::Prefs().SetInt("ConsentValue", 2);  // left by a build that dropped the dialog's "no"
  Launch("Launch");
  EXPECT_TRUE(Shown(kDialog));
  ASSERT_TRUE(OpenPrivacyOptions());
  Frames(30);
  EXPECT_TRUE(Shown(kPanel)) << "the panel waits for the player";
  ASSERT_TRUE(Tap("PrivacyOptions/Panel/Base/Back"));
  RealSeconds(0.3);
  EXPECT_TRUE(AdCalls().empty()) << "no ad is asked for before an answer";
  EXPECT_EQ(kits_->social().Activations(), 0);
  ASSERT_TRUE(Tap("Consent/Dialog/Base/No"));
  // Counting from 0 is right because the check above found no ad call before this answer.
  ExpectLoadsSince(0, true);
  EXPECT_EQ(StoredAnswer(), std::make_pair(1, 0));
}

}  // namespace
