// The two consent screens: start-up per stored answer, the answers, the policy download, the
// mediated networks' setters and the social SDK.
#include "ServicesTest.h"

#include "engine/ui/UiText.h"
#include "game/services/Consent.h"

using services_test::NonPersonalised;
using Lines = std::vector<std::string>;

namespace {

// Tests two consent screens, Consent and ConsentScript, by loading their scenes and calling their
// handlers by name through Message. Both store an answer in the same two keys: "ConsentValue" 2
// with "ConsentAccepted" 1 for yes, 1 with 0 for no. Effects are read from the fake kits, the
// preferences and the log. Consent also keeps state for the whole process that outlives its scene,
// so the dialog's fixture ends the previous process before it runs a start.
constexpr const char* kBuiltInStart = "To make this game more fun to you we track how to play it.";

class ConsentTest : public services_test::ServicesTest {
protected:
  /// Loads the dialog as at the first start of a process and runs its start step.
  void StartDialog(bool online = true) {
    // Set before the frame below, because the start step chooses between the built-in text and
    // waiting for a download.
    kits.device.reachable = online;
    ASSERT_TRUE(engine().scenes().LoadNow("Consent"));
    // Without this, later cases would count as a second start in the same process, which logs the
    // stored value twice. The log is cleared afterwards so that quit lines do not mix with
    // start-up lines.
    Consent::AppQuitting();  // the previous case's process has ended
    log_.lines.clear();
    Frames(1);
  }
  Consent& dialog() { return *dialogObject().Get<Consent>(); }
  // Looked up on each call because loading the scene again replaces the object. The dialog is
  // found even when hidden, which the activeSelf checks depend on.
  platform::SceneObject& dialogObject() { return *platform::GetWorld().FindPath("Dialog"); }
  std::string body() { return platform::GetWorld().FindPath("Dialog/Body")->Get<platform::ui::UiText>()->text; }
  // True only when all three buttons are active; one hidden button is enough for false.
  bool buttonsShown() {
    for (const char* button : {"Dialog/Accept", "Dialog/Decline", "Dialog/Privacy"}) {
      if (!platform::GetWorld().FindPath(button)->activeSelf()) return false;
    }
    return true;
  }
  Lines consentLines() {
    Lines found;
    for (const std::string& line : log_.lines) {
      // rfind at position 0 is a "starts with" test, and 11 is the length of "ConsentLog:".
      // "ConsentLog:Status is True" becomes "Status is True"; other lines are dropped.
      if (line.rfind("ConsentLog:", 0) == 0) found.push_back(line.substr(11));
    }
    return found;
  }
};

TEST_F(ConsentTest, StartUpFollowsTheStoredAnswerOnceBothKeysAgree) {
  const Lines accepted{"Consent Value is 2", "Consent Value is 2", "Status is True", "Init with Value: 2"};
  struct Case {
    const char* name;
    int value;     // stored "ConsentValue", -1 for none
    int accepted;  // stored "ConsentAccepted", -1 for none
    Lines lines;
    bool dialogShown;
    std::pair<int, int> keysAfter;
  };
  // A yes in "ConsentAccepted" alone is completed to 2 and 1. Pairs that contradict each other,
  // such as 1 with 1, are erased and treated as unanswered: the value reads as 0, the dialog
  // shows, and both keys are gone.
  const Case cases[] = {
      {"unanswered", -1, -1, {"Consent Value is 0"}, true, {-1, -1}},
      {"declined", 1, 0, {"Consent Value is 1"}, true, {1, 0}},
      {"accepted", 2, 1, accepted, false, {2, 1}},
      // Written before both screens stored every answer:
      {"the dialog's yes alone", -1, 1, accepted, false, {2, 1}},
      {"an acceptance the dialog never confirmed", 2, -1, {"Consent Value is 0"}, true, {-1, -1}},
      {"a refusal next to a yes", 1, 1, {"Consent Value is 0"}, true, {-1, -1}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // New fakes for each case, so initializeCalls and the social calls start from nothing; the
    // checks must read `fresh`, not `kits`.
    platform::kits::FakeKits fresh;
    // The manager outlives the scene it came from. One kept from an earlier case would carry its
    // state into this one, so it is destroyed and a frame is run before the dialog starts.
    if (AdmobMediationManager* kept = AdmobMediationManager::Instance()) platform::GetWorld().Destroy(kept->object());
    Frames(1);
    platform::Prefs().DeleteAll();
    // A negative value leaves the key missing, which differs from storing -1.
    if (c.value >= 0) platform::Prefs().SetInt("ConsentValue", c.value);
    if (c.accepted >= 0) platform::Prefs().SetInt("ConsentAccepted", c.accepted);
    StartDialog();
    EXPECT_EQ(consentLines(), c.lines);
    EXPECT_EQ(dialogObject().activeSelf(), c.dialogShown);
    EXPECT_EQ(fresh.ads.initializeCalls, c.dialogShown ? 0 : 1);
    EXPECT_EQ(fresh.social.calls.empty(), c.dialogShown) << "the social SDK starts with the answer";
    // Read with -1 as default, so an erased key cannot be mistaken for a stored 0.
    const std::pair<int, int> keys{platform::Prefs().GetInt("ConsentValue", -1),
                                   platform::Prefs().GetInt("ConsentAccepted", -1)};
    EXPECT_EQ(keys, c.keysAfter);
  }
}

TEST_F(ConsentTest, StoredAcceptanceGivesPersonalisedAds) {
  platform::Prefs().SetInt("ConsentValue", 2);
  platform::Prefs().SetInt("ConsentAccepted", 1);
  StartDialog();
  CompleteInitialization();
  // The list has one entry, so this checks both that a single request was made and that it was
  // personalised.
  EXPECT_EQ(NonPersonalised(kits.ads.rewarded->requests), std::vector<bool>{false});
  // An SDK that has not been started is initialized first and activated after that.
  EXPECT_EQ(kits.social.calls, (Lines{"initialize+callback", "activateApp"}));
}

TEST_F(ConsentTest, SecondStartInTheProcessReadsTheAnswerForEachTest) {
  // Only this key is stored: a refusal without "ConsentAccepted" still reads as 1.
  platform::Prefs().SetInt("ConsentValue", 1);
  StartDialog();
  // Loads the scene directly instead of through StartDialog, whose AppQuitting call would turn
  // this into a first start.
  ASSERT_TRUE(engine().scenes().LoadNow("Consent"));  // the dialog again, same process
  log_.lines.clear();
  Frames(1);
  // The value is logged twice here, but once at a first start, as in the "declined" case above.
  EXPECT_EQ(consentLines(), (Lines{"Consent Value is 1", "Consent Value is 1"}));
  EXPECT_TRUE(dialogObject().activeSelf());
}

TEST_F(ConsentTest, AnswersAreStoredAndStartTheAds) {
  struct Case {
    const char* answer;
    int stored;
    int storedForTheOtherScreen;  // "ConsentAccepted"
    bool nonPersonalised;
    Lines lines;
    Lines networks;
    bool analyticsGate;  // open before the answer
  };
  const Case cases[] = {
      {"ConsentAccepted", 2, 1, false,
       {"Consent Set to Status.", "Status is True", "Init with Value: 2", "Consent Accepted."},
       {"first.consent=true", "second.gdprRequired=true", "third.status=accepted", "second.consentString=1"},
       true},
      {"ConsentDeclined", 1, 0, true,
       {"Consent Set to Status.", "Status is False", "Init with Value: 1", "Consent Declined."},
       {"first.consent=false", "second.gdprRequired=false", "third.status=denied", "second.consentString=0"},
       false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.answer);
    platform::kits::FakeKits fresh;
    if (AdmobMediationManager* kept = AdmobMediationManager::Instance()) platform::GetWorld().Destroy(kept->object());
    Frames(1);
    platform::Prefs().DeleteAll();
    StartDialog();
    log_.lines.clear();
    // Opened beforehand so that a refusal has something to close. For an acceptance the check
    // shows just that the gate stays open, not that the answer opens it.
    ConsentScript::consentValue = true;  // the other screen found an acceptance at its start
    // Calls the handler by its name; "ConsentAccepted" is here a method, although a preference key
    // is spelled the same.
    dialogObject().Message(c.answer);
    EXPECT_EQ(consentLines(), c.lines);
    EXPECT_EQ(platform::Prefs().GetInt("ConsentValue"), c.stored);
    EXPECT_EQ(platform::Prefs().GetInt("ConsentAccepted", -1), c.storedForTheOtherScreen);
    EXPECT_EQ(fresh.networkConsent.calls, c.networks);
    EXPECT_EQ(ConsentScript::consentValue, c.analyticsGate) << "a refusal closes the analytics gate at once";
    EXPECT_FALSE(dialogObject().activeSelf());
    // The ad requests follow the end of initialization, so it is completed on this case's fakes
    // before they are inspected.
    CompleteInitialization(fresh.ads);
    EXPECT_EQ(NonPersonalised(fresh.ads.interstitials.at(0)->requests), std::vector<bool>{c.nonPersonalised});
  }
}

TEST_F(ConsentTest, SocialSdkAlreadyStartedGetsTheActivationAtStartAndAtEveryResume) {
  // With the SDK already started, the initialize call must be left out and just the activation
  // made.
  kits.social.initialized = true;
  platform::Prefs().SetInt("ConsentValue", 2);
  platform::Prefs().SetInt("ConsentAccepted", 1);
  StartDialog();
  EXPECT_EQ(kits.social.calls, Lines{"activateApp"});
  Consent::AppResumed();
  EXPECT_EQ(kits.social.calls, (Lines{"activateApp", "activateApp"})) << "the dialog is hidden, the answer holds";
  // AppResumed is static and works from the stored answer, so it must still activate the SDK when
  // the dialog object no longer exists.
  platform::GetWorld().Destroy(dialogObject());
  Frames(1);
  Consent::AppResumed();
  EXPECT_EQ(kits.social.calls.size(), 3u) << "on any screen";
}

TEST_F(ConsentTest, OfflineShowsTheBuiltInTextAtOnce) {
  StartDialog(false);
  // Only the beginning is compared; the rest of the built-in text may change without breaking the
  // test.
  EXPECT_EQ(body().rfind(kBuiltInStart, 0), 0u);
  EXPECT_TRUE(buttonsShown());
  EXPECT_EQ(platform::GetWorld().FindPath("Dialog/Heading")->Get<platform::ui::UiText>()->text, "Consent Required!");
}

TEST_F(ConsentTest, OnlineShowsNothingUntilTheDownloadAnswers) {
  StartDialog(true);
  EXPECT_EQ(body(), "");
  EXPECT_FALSE(buttonsShown());
  EXPECT_TRUE(kits.social.calls.empty());
  // A resume while the dialog is still unanswered must not start the SDK either.
  Consent::AppResumed();
  EXPECT_TRUE(kits.social.calls.empty()) << "nothing reaches the social SDK before an answer";
}

TEST_F(ConsentTest, DownloadedPolicyIsAcceptedOnlyAsPlainText) {
  // "\r\n" becomes "\n", and the control characters 0x01 and 0x1b are removed, while ordinary line
  // breaks stay.
  platform::kits::DownloadResult accepted{true, 200, "Our policy.\r\nWe keep \x01your\x1b data.\n", ""};
  struct Case {
    const char* name;
    platform::kits::DownloadResult answer;
    std::string shownStart;
    const char* failureLine;  // nullptr when the download did not fail
  };
  // A line break in the error turns into a space in the log, and a failure without error text is
  // described by its HTTP status. Markup is refused whatever its case or inner spaces, but words
  // such as "ahead" and "script" pass. Long text is cut at 16 * 1024 characters, followed by a
  // line with "...". Refused pages show the built-in text and log no failure.
  const Case cases[] = {
      {"error", {false, 0, "", "could not\nconnect"}, kBuiltInStart, "There was: could not connect"},
      {"error status with a body", {false, 404, "Not here", ""}, kBuiltInStart, "There was: HTTP status 404"},
      {"page", {true, 200, "<html><head></head><body>hi</body></html>", ""}, kBuiltInStart, nullptr},
      {"div", {true, 200, "Terms <div>", ""}, kBuiltInStart, nullptr},
      {"closing tag in capitals", {true, 200, "Terms </SCRIPT >", ""}, kBuiltInStart, nullptr},
      {"the words alone", {true, 200, "Each individual, ahead of any script, may ask.", ""},
       "Each individual, ahead of any script, may ask.", nullptr},
      {"a mebibyte", {true, 200, std::string(1 << 20, 'x'), ""}, std::string(16 * 1024, 'x') + "\n...", nullptr},
      {"accepted", accepted, "Our policy.\nWe keep your data.\n", nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    StartDialog(true);
    dialog().getTextFromWeb();
    // The same fakes serve all cases, so a count of one on each pass means that an answered
    // download leaves the list. That is why index 0 is right each time.
    ASSERT_EQ(kits.device.downloads.size(), 1u);
    EXPECT_EQ(kits.device.downloads[0].url, "https://example.com/policy.txt");
    kits.device.Respond(0, c.answer);
    Frames(2);
    EXPECT_EQ(body().rfind(c.shownStart, 0), 0u) << body();
    EXPECT_TRUE(buttonsShown());
    EXPECT_EQ(log_.Count("There was"), c.failureLine ? 1 : 0);
    if (c.failureLine) {
      EXPECT_TRUE(log_.Contains(c.failureLine)) << "the log gives the download's reason";
    }
  }
}

// A refused page replaces nothing: text accepted earlier stays, and the built-in text does not
// come back.
TEST_F(ConsentTest, RejectedDownloadAfterAnAcceptedOneKeepsTheAcceptedText) {
  StartDialog(true);
  dialog().getTextFromWeb();
  kits.device.Respond(0, {true, 200, "Plain policy", ""});
  Frames(2);
  dialog().getTextFromWeb();
  kits.device.Respond(0, {true, 200, "<div>page</div>", ""});
  Frames(2);
  EXPECT_EQ(body(), "Plain policy");
}

TEST_F(ConsentTest, PrivacyPolicyOpensTheConfiguredAddress) {
  StartDialog(false);
  dialogObject().Message("PrivacyPolicy");
  EXPECT_EQ(kits.device.openedUrls, Lines{"https://example.com/privacy"});
}

// The first quit ends the started state, so the second has nothing to log. StartDialog's own quit
// comes before the start and its lines are cleared.
TEST_F(ConsentTest, QuitAfterAStartIsLoggedOnce) {
  StartDialog(false);
  log_.lines.clear();
  Consent::AppQuitting();
  Consent::AppQuitting();
  EXPECT_EQ(consentLines(), Lines{"Consent Destroyed."});
}

class ConsentScriptTest : public services_test::ServicesTest {
protected:
  // The handlers sit on the root object while this child is what gets hidden, so messages go to
  // screen() and visibility is read from dialog().
  platform::SceneObject& dialog() { return *platform::GetWorld().FindPath("ConsentScreen/Dialog"); }
  platform::SceneObject& screen() { return *platform::GetWorld().FindPath("ConsentScreen"); }
};

TEST_F(ConsentScriptTest, StoredAcceptanceStartsEverythingWithConsentAndOpensTheAnalyticsGate) {
  // This key alone is enough for this screen; "ConsentValue" is not needed.
  platform::Prefs().SetInt("ConsentAccepted", 1);
  Open("ConsentScreen");
  EXPECT_TRUE(ConsentScript::consentValue);
  EXPECT_FALSE(dialog().activeSelf());
  EXPECT_EQ(kits.ads.initializeCalls, 1);
  EXPECT_EQ(kits.networkConsent.calls, (Lines{"first.consent=true", "second.gdprRequired=true",
                                              "third.status=accepted", "second.consentString=1"}));
  CompleteInitialization();
  EXPECT_EQ(NonPersonalised(kits.ads.interstitials.at(0)->requests), std::vector<bool>{false});
}

TEST_F(ConsentScriptTest, NoStartsWithoutConsentAndStoresTheRefusalForBothScreens) {
  Open("ConsentScreen");
  EXPECT_TRUE(dialog().activeSelf());
  EXPECT_EQ(kits.ads.initializeCalls, 0);
  screen().Message("No");
  EXPECT_FALSE(dialog().activeSelf());
  // With -1 as default, 0 proves that the refusal was written and the key is not just missing.
  EXPECT_EQ(platform::Prefs().GetInt("ConsentAccepted", -1), 0);
  EXPECT_EQ(platform::Prefs().GetInt("ConsentValue", -1), 1);
  EXPECT_EQ(kits.networkConsent.calls, (Lines{"first.consent=false", "second.gdprRequired=false",
                                              "third.status=denied", "second.consentString=0"}));
  CompleteInitialization();
  EXPECT_EQ(NonPersonalised(kits.ads.interstitials.at(0)->requests), std::vector<bool>{true});
}

// The yes is stored for both screens, but the gate is set from the stored answer when the screen
// starts. Until the scene is loaded again, analytics stay closed in the running game.
TEST_F(ConsentScriptTest, YesStoresAcceptanceButTheGateOpensOnlyAtTheNextStart) {
  Open("ConsentScreen");
  screen().Message("Yes");
  EXPECT_EQ(platform::Prefs().GetInt("ConsentAccepted"), 1);
  EXPECT_EQ(platform::Prefs().GetInt("ConsentValue"), 2);
  EXPECT_FALSE(ConsentScript::consentValue);
  EXPECT_FALSE(dialog().activeSelf());
  // A second start of the screen now finds the stored acceptance and opens the gate.
  ASSERT_TRUE(engine().scenes().LoadNow("ConsentScreen"));
  Frames(1);
  EXPECT_TRUE(ConsentScript::consentValue);
}

TEST_F(ConsentScriptTest, LinksOpenTheirAddresses) {
  Open("ConsentScreen");
  screen().Message("openTermPolicy");
  screen().Message("openPrivacyPolicy");
  ASSERT_EQ(kits.device.openedUrls.size(), 2u);
  // The terms address is compared in full, the privacy address only by its beginning.
  EXPECT_EQ(kits.device.openedUrls[0], "https://example.com/terms");
  EXPECT_EQ(kits.device.openedUrls[1].rfind("https://example.com/", 0), 0u);
}

}  // namespace
