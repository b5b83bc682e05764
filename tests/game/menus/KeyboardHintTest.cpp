// Hints that name keys read only where a keyboard is likely: at once on the desktop, and on a phone
// (the browser build) not until a key is pressed.
#include "support/ShippedGameTest.h"

#include "tools/script/ScreenDump.h"

namespace {

class KeyboardHintTest : public velkaro_test::ShippedGameTest {
protected:
  // Whether a text on screen contains `words`.
  bool Shows(const std::string& words) {
    const nlohmann::json dump = nlohmann::json::parse(platform::script::DumpLine(engine(), {}));
    for (const nlohmann::json& canvas : dump["canvases"]) {
      for (const nlohmann::json& widget : canvas["widgets"]) {
        if (widget.value("text", "").find(words) != std::string::npos) return true;
      }
    }
    return false;
  }
};

TEST_F(KeyboardHintTest, KeyHintsShowOnTheDesktopAndOnAPhoneOnlyAfterAKey) {
  const struct {
    const char* scene;
    const char* hint;
  } screens[] = {{"StartMenu", "ENTER to play"}, {"GamePlay", "ENTER to buy or play"}};
  for (const auto& screen : screens) {
    SCOPED_TRACE(screen.scene);
    Launch(screen.scene);
    Seconds(1);
    EXPECT_TRUE(Shows(screen.hint)) << "the desktop has a keyboard";

    engine().input().SetKeyboardLikely(false);
    Launch(screen.scene);
    Seconds(1);
    EXPECT_FALSE(Shows(screen.hint)) << "a phone shows no key hints";
    EXPECT_TRUE(Shows("PLAY")) << "the rest of the screen is there";
    PlayScript("1 key LeftShift\n");
    EXPECT_TRUE(Shows(screen.hint)) << "a key was pressed: a keyboard is attached";
  }
}

}  // namespace
