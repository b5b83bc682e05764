// The BOARDS screen of the shipped main menu, over a recording device: what it asks the server for as
// the player picks boards, and what the player reads from the answers, in the player's language.
#include "support/ShippedGameTest.h"

#include "app/Language.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiSystem.h"

namespace {

using platform::kits::DownloadResult;

const std::string kServer = "http://127.0.0.1:5/";

DownloadResult Answer(const std::string& body) { return {.ok = true, .httpStatus = 200, .body = body, .error = ""}; }

// Each test plays the server by hand. A request waits in device_.downloads until Respond() answers
// it by index, and the canvas texts are read a frame later. Tests that need a server store its
// address before OpenBoards(), since opening the screen already sends the first request.
class BoardsScreenTest : public velkaro_test::ShippedGameTest {
protected:
  // A failed ASSERT here leaves only this helper; the calling test carries on with its own checks.
  void OpenBoards() {
    Launch("StartMenu");
    Seconds(2);
    ASSERT_TRUE(Tap("CanvasMenu/Center/Boards"));
    Frames(2);
  }
  // Lists only the requests still waiting, in the order asked, so an index here is the index
  // Respond() takes. Call it before answering, because an answered request leaves the list.
  std::vector<std::string> Asked() const {
    std::vector<std::string> urls;
    for (const auto& download : device_.downloads) urls.push_back(download.url);
    return urls;
  }
};

TEST_F(BoardsScreenTest, WithoutAnAddressTheScreenSaysSoAndAsksNothing) {
  OpenBoards();
  EXPECT_EQ(Text("CanvasBoards/Board/Status"), "Boards are off: no server address is set.");
  ASSERT_TRUE(Tap("CanvasBoards/Today"));
  Frames(2);
  // Checked after the tap on Today, so picking a board must stay silent as well as opening the
  // screen.
  EXPECT_TRUE(device_.downloadedUrls.empty());
  EXPECT_TRUE(device_.postedBodies.empty());
}

TEST_F(BoardsScreenTest, PickedBoardsAreReadAndShownWithThePlayersOwnBest) {
  platform::Prefs().SetString("BoardsServer", kServer);
  OpenBoards();
  // The screen opens on the all-time board for all cars, which is asked for by leaving the car
  // parameter out.
  ASSERT_EQ(Asked(), (std::vector<std::string>{"http://127.0.0.1:5/boards/all?limit=20"}));
  EXPECT_EQ(Text("CanvasBoards/Board/Status"), "Loading...");

  ASSERT_TRUE(Tap("CanvasBoards/Car"));
  ASSERT_TRUE(Tap("CanvasBoards/Today"));
  Frames(1);
  // Each tap asks at once without waiting for earlier answers: opening, Car and Today make three.
  // Car steps from all cars to car 0, so the last address carries both choices.
  ASSERT_EQ(Asked().size(), 3u);
  EXPECT_EQ(Asked()[2], "http://127.0.0.1:5/boards/daily?limit=20&car=0");
  EXPECT_EQ(Text("CanvasBoards/Title"), "TODAY - Sportster");

  // The first two answers are for boards no longer picked: dropped, whatever they say.
  device_.Respond(0, Answer(R"({"entries": [{"rank": 1, "name": "Old", "score": 9, "car": 2, "date": ""}]})"));
  // The answered request has left the list, so index 0 is now the one sent by the Car tap, and
  // after this the one sent by Today.
  device_.Respond(0, {.ok = false, .httpStatus = 0, .body = "", .error = "refused"});
  device_.Respond(0, Answer(R"({"entries": [
      {"rank": 1, "name": "Ana K", "score": 220, "car": 0, "date": "2027-01-04T10:00:00Z"},
      {"rank": 2, "name": "Bo_2", "score": 108, "car": 0, "date": "2027-01-04T10:05:00Z"},
      {"rank": "3", "name": "Bad", "score": 1}],
    "player": {"rank": 2, "name": "Bo_2", "score": 108, "car": 0, "date": ""}})"));
  Frames(1);
  // With one car picked the lines carry no car name; on the board for all cars it follows in
  // brackets, as the language test shows.
  EXPECT_EQ(Text("CanvasBoards/Board/Names"), "1.  Ana K\n2.  Bo_2\n") << "a line that does not read is left out";
  EXPECT_EQ(Text("CanvasBoards/Board/Scores"), "220\n108\n");
  EXPECT_EQ(Text("CanvasBoards/Player"), "YOUR BEST: #2  with 108");
  EXPECT_EQ(Text("CanvasBoards/Board/Status"), "");
}

TEST_F(BoardsScreenTest, AnUnreachableServerIsSaid) {
  platform::Prefs().SetString("BoardsServer", kServer);
  OpenBoards();
  device_.Respond(0, {.ok = false, .httpStatus = 503, .body = "<html>busy</html>", .error = "HTTP status 503"});
  Frames(1);
  EXPECT_EQ(Text("CanvasBoards/Board/Status"), "The boards cannot be reached. Try again later.");
  EXPECT_EQ(Text("CanvasBoards/Board/Names"), "");
}

// With the interface system, which brings shown texts into a new language.
class BoardsLanguageTest : public BoardsScreenTest {
protected:
  // The engine is given the address of a member. The destructor body must take it out again,
  // because ui_ is destroyed before the base fixture.
  BoardsLanguageTest() { engine().AddSystem(&ui_); }
  ~BoardsLanguageTest() override { engine().RemoveSystem(&ui_); }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

TEST_F(BoardsLanguageTest, AnAnswerReadsInTheLanguageAndFollowsAChangeWithItsNumbers) {
  platform::Prefs().SetString("BoardsServer", kServer);
  platform::GetTexts().SetLanguage("de");
  OpenBoards();
  EXPECT_EQ(Text("CanvasBoards/Title"), "GESAMT - ALLE AUTOS");
  EXPECT_EQ(Text("CanvasBoards/Board/Status"), "Lädt...");
  EXPECT_EQ(Text("CanvasBoards/Back/Text"), "ZURÜCK");
  // A name that looks like a mark is shown as the player typed it.
  device_.Respond(0, Answer(R"({"entries": [
      {"rank": 1, "name": "{score0}", "score": 12500, "car": 1, "date": ""},
      {"rank": 2, "name": "Bo_2", "score": 1080, "car": 9, "date": ""}],
    "player": {"rank": 2, "name": "Bo_2", "score": 1080, "car": 9, "date": ""}})"));
  Frames(1);
  // Car numbers count from 0. Car 1 has a name, while 9 has none here and falls back to a numbered
  // label, 9 + 1 = 10.
  EXPECT_EQ(Text("CanvasBoards/Board/Names"), "1.  {score0}  (Roadrunner)\n2.  Bo_2  (AUTO 10)\n");
  EXPECT_EQ(Text("CanvasBoards/Board/Scores"), "12.500\n1.080\n");
  EXPECT_EQ(Text("CanvasBoards/Player"), "DEIN REKORD: Platz 2 mit 1.080");

  // No further answer is given after this, so the Russian lines must be built again from the
  // answer already held.
  ASSERT_TRUE(platform::app::ChangeLanguage("ru"));
  Frames(1);
  EXPECT_EQ(Text("CanvasBoards/Title"), "ЗА ВСЁ ВРЕМЯ - ВСЕ МАШИНЫ");
  EXPECT_EQ(Text("CanvasBoards/Board/Names"), "1.  {score0}  (Roadrunner)\n2.  Bo_2  (МАШИНА 10)\n");
  // Russian groups with a no-break space and leaves four digits whole: 12500 is split but 1080 is
  // not, where German wrote 1.080.
  EXPECT_EQ(Text("CanvasBoards/Board/Scores"), "12\u00a0500\n1080\n");
  EXPECT_EQ(Text("CanvasBoards/Player"), "ТВОЙ РЕКОРД: №2 — 1080");
  EXPECT_EQ(Text("CanvasBoards/Car/Text"), "ВСЕ МАШИНЫ");
  EXPECT_EQ(Text("CanvasMenu/Center/Boards/Text"), "РЕЙТИНГИ");
}

}  // namespace
