// SUBMIT SCORE on the shipped game-over screen, over a recording device: the name asked once and
// checked as the boards check it, the run sent with its replay, and what the player reads of the verdict.
#include "support/ShippedGameTest.h"

#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiSystem.h"
#include "game/boards/OnlineRun.h"
#include "game/vehicles/Car.h"

#include <nlohmann/json.hpp>

namespace {

using platform::kits::DownloadResult;

const std::string kToken(64, 'a');
const std::string kReplay = "velkaro-replay 2\n(the run)\n";

// A test begins an online run, plays to the crash, submits, and then gives the server's verdict
// through Answer(). BeginOnline() comes before PlayAndCrash(), and the run it begins is held
// outside the fixture, which is why the constructor resets it. Unsent runs are stored under data_,
// where a second client can read them.
class ScoreSubmitTest : public velkaro_test::ShippedGameTest {
protected:
  // The interface system reads the keys before the game does, as in the program.
  ScoreSubmitTest() {
    engine().AddSystem(&ui_);
    platform::app::Options offline;
    Velkaro::PrepareOnlineRun(offline, data_);  // no server set: whatever an earlier test began is gone
  }
  // The last argument stands in for the recording: it hands kReplay to the callback as soon as it
  // is called, so no test depends on real replay contents.
  void BeginOnline() {
    auto client = std::make_unique<Velkaro::BoardsClient>("http://127.0.0.1:5", device_, data_);
    Velkaro::BeginOnlineRun({77, kToken}, std::move(client),
                            [](auto onClosed) { onClosed(std::optional<std::string>(kReplay)); });
  }
  void PlayAndCrash() {
    Launch("GamePlay");
    Seconds(1);
    ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
    Seconds(2);
    ASSERT_TRUE(CrashToGameOver());
    Seconds(1);
  }
  bool Shown(const std::string& path) { return At(path) && At(path)->activeInHierarchy(); }
  void Type(const std::string& text) {
    platform::GetInput().TypeText(text);
    Frames(1);
  }
  // One frame sees the key down and the next sees it up, so repeated calls count as separate
  // presses.
  void Hit(platform::Key key) {
    platform::GetInput().PressKey(key);
    Frames(1);
    platform::GetInput().ReleaseKey(key);
    Frames(1);
  }
  nlohmann::json Posted(size_t i) const { return nlohmann::json::parse(device_.postedBodies.at(i)); }
  // Expects exactly one waiting request, so index 0 is the one meant. Status 0 plays a connection
  // that failed, with an error text and no HTTP status; 400 is also not ok, but its body still
  // reaches the game.
  void Answer(int status, const std::string& body) {
    ASSERT_EQ(device_.downloads.size(), 1u);
    device_.Respond(0, {.ok = status == 200, .httpStatus = status, .body = body, .error = status ? "" : "refused"});
    Frames(1);
  }
  // ui_ is destroyed right after this body, so the engine has to let go of it here.
  ~ScoreSubmitTest() override { engine().RemoveSystem(&ui_); }
  // Counts through a new client on the same data_, so the number comes from what was stored and
  // not from the memory of the client that the run owns.
  size_t KeptRuns() { return Velkaro::BoardsClient("", device_, data_).Kept().size(); }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(ScoreSubmitTest, AnOfflineRunOffersNoSubmit) {
  PlayAndCrash();
  // Shows that the panel is up; without this, the missing Submit below could simply mean a hidden
  // screen.
  EXPECT_TRUE(Shown("CanvasGameOver/Base/Restart"));
  EXPECT_FALSE(Shown("CanvasGameOver/Base/Submit"));
}

TEST_F(ScoreSubmitTest, TheFirstSubmitAsksForANameRefusesBadOnesThenShowsTheRank) {
  BeginOnline();
  PlayAndCrash();
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  ASSERT_TRUE(Shown("CanvasGameOver/NamePanel"));
  EXPECT_FALSE(Shown("CanvasGameOver/Base")) << "the dialog takes the game-over panel's place";

  Type("Bo");
  ASSERT_TRUE(Tap("CanvasGameOver/NamePanel/Send"));
  Frames(1);
  EXPECT_EQ(Text("CanvasGameOver/NamePanel/Problem"), "A board name has 3 to 16 characters.");
  // The bad character is refused as it is typed, without Send: the message changes at once and the
  // field keeps "Bo".
  Type("<");
  EXPECT_EQ(Text("CanvasGameOver/NamePanel/Problem"), "Use letters, digits, spaces and - _ . only.");
  EXPECT_EQ(Text("CanvasGameOver/NamePanel/Field/Text"), "Bo|");
  // The field now holds "Bo Admin", 8 characters of allowed kinds, so length and character checks
  // pass and only the word filter can refuse it.
  Type(" Admin");
  Hit(platform::Key::Enter);
  EXPECT_EQ(Text("CanvasGameOver/NamePanel/Problem"), "That name is not allowed. Choose another one.")
      << "the boards' own word filter";
  EXPECT_TRUE(device_.postedBodies.empty());

  // Six presses remove the space and the five letters, leaving "Bo"; the next text makes it
  // "Bo_2", which has 4 characters and passes.
  for (int i = 0; i < 6; ++i) Hit(platform::Key::Backspace);  // " Admin"
  Type("_2");
  Hit(platform::Key::Enter);
  EXPECT_FALSE(Shown("CanvasGameOver/NamePanel"));
  EXPECT_EQ(Text("CanvasGameOver/Base/BoardsStatus"), "Sending your run...");
  EXPECT_FALSE(Shown("CanvasGameOver/Base/Submit"));
  ASSERT_EQ(device_.postedBodies.size(), 1u);
  // The device records the address of a post in the same list as those of downloads, so the last
  // entry belongs to the run just sent.
  EXPECT_EQ(device_.downloadedUrls.back(), "http://127.0.0.1:5/runs");
  EXPECT_EQ(Posted(0)["name"], "Bo_2");
  EXPECT_EQ(Posted(0)["token"], kToken);
  EXPECT_EQ(Posted(0)["replay"], kReplay);
  EXPECT_EQ(KeptRuns(), 1u) << "kept until a verdict comes";

  Answer(200, R"({"accepted": true, "score": 42, "rank": 3})");
  EXPECT_EQ(Text("CanvasGameOver/Base/BoardsStatus"), "Rank 3 on the boards with 42!");
  EXPECT_EQ(KeptRuns(), 0u);
  // Read from the stored preferences, so the name must have been written out and not just set in
  // memory.
  EXPECT_EQ(StoredPreferences()->GetString("BoardName", ""), "Bo_2");
  EXPECT_FALSE(Velkaro::OnlineRunToSubmit()) << "one run, one submission";
}

// A launch's recording too large for the device to send would be kept and tried at every start for ever.
TEST_F(ScoreSubmitTest, ARunTooLargeToSendIsRefusedHereAndNotKept) {
  // A stored name skips the dialog, so the tap on Submit goes straight to the size check.
  platform::Prefs().SetString("BoardName", "Ana K");
  // The replay alone fills the whole limit, so with the name and token added the submission is
  // certain to exceed it.
  const std::string huge(Velkaro::BoardsClient::LargestSubmission(), 'x');
  Velkaro::BeginOnlineRun({77, kToken}, std::make_unique<Velkaro::BoardsClient>("http://127.0.0.1:5", device_, data_),
                          [huge](auto onCopied) { onCopied(std::optional<std::string>(huge)); });
  PlayAndCrash();
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  EXPECT_TRUE(device_.postedBodies.empty());
  EXPECT_EQ(Text("CanvasGameOver/Base/BoardsStatus"),
            "This launch has played too long for the boards to check. Restart the game to play online.");
  EXPECT_EQ(KeptRuns(), 0u);
}

TEST_F(ScoreSubmitTest, WithTheBoardsUnreachableTheRunIsKeptAndThePlayerTold) {
  platform::Prefs().SetString("BoardName", "Ana K");
  BeginOnline();
  PlayAndCrash();
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  EXPECT_FALSE(Shown("CanvasGameOver/NamePanel")) << "the kept name is used";
  ASSERT_EQ(device_.postedBodies.size(), 1u);
  EXPECT_EQ(Posted(0)["name"], "Ana K");
  Answer(0, "");
  EXPECT_EQ(Text("CanvasGameOver/Base/BoardsStatus"),
            "The boards cannot be reached. Your run is kept and sent later.");
  ASSERT_EQ(KeptRuns(), 1u);
  // The token and the full replay must both survive in storage, since a later sending has nothing
  // else to work from.
  Velkaro::BoardRun kept = Velkaro::BoardsClient("", device_, data_).Kept().front();
  EXPECT_EQ(kept.token, kToken);
  EXPECT_EQ(kept.replay, kReplay);
}

TEST_F(ScoreSubmitTest, ANameTheBoardsRefuseIsAskedAgainAndTheRunSentUnderTheNewOne) {
  platform::Prefs().SetString("BoardName", "Old Name");
  BeginOnline();
  PlayAndCrash();
  ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
  Frames(1);
  // The reason in the body sets this apart from an unreachable server: the name is asked for again
  // instead of the run being put off.
  Answer(400, R"({"accepted": false, "reason": "bad_name"})");
  ASSERT_TRUE(Shown("CanvasGameOver/NamePanel"));
  EXPECT_EQ(Text("CanvasGameOver/NamePanel/Problem"), "The boards refused that name. Choose another one.");
  // The fallback comes back only if the key is gone, so the refused name has been erased and
  // cannot be reused by the next submission.
  EXPECT_EQ(platform::Prefs().GetString("BoardName", "(none)"), "(none)");
  Type("New One");
  ASSERT_TRUE(Tap("CanvasGameOver/NamePanel/Send"));
  Frames(1);
  // postedBodies keeps both sendings, so index 1 is the second. A refused name does not use up the
  // run, unlike an accepted verdict.
  ASSERT_EQ(device_.postedBodies.size(), 2u);
  EXPECT_EQ(Posted(1)["name"], "New One");
  EXPECT_EQ(Posted(1)["replay"], kReplay) << "the same run";
}

TEST_F(ScoreSubmitTest, CancelClosesTheDialogAndSendsNothing) {
  BeginOnline();
  PlayAndCrash();
  // Both ways run on the same game-over screen, so the second pass also proves that Submit still
  // works after a cancel.
  for (const char* how : {"escape", "button"}) {
    SCOPED_TRACE(how);
    ASSERT_TRUE(Tap("CanvasGameOver/Base/Submit"));
    Frames(1);
    // "Somebody" fits the length and character rules, so nothing being posted is owed to the
    // cancel and not to a refused name.
    Type("Somebody");
    if (std::string(how) == "escape") {
      Hit(platform::Key::Escape);
    } else {
      ASSERT_TRUE(Tap("CanvasGameOver/NamePanel/Cancel"));
      Frames(1);
    }
    EXPECT_FALSE(Shown("CanvasGameOver/NamePanel"));
    EXPECT_TRUE(Shown("CanvasGameOver/Base/Submit"));
    EXPECT_EQ(Scene(), "GamePlay") << "Escape left the game-over screen alone";
  }
  EXPECT_TRUE(device_.postedBodies.empty());
}

}  // namespace
