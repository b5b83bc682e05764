// Texts on the interface: by key in the player's language, following a change of language at the next
// frame, or the code's own; and drawn smaller, by one rule, when they would not fit their rectangle.
#include "UiTestSupport.h"

#include "engine/data/Texts.h"

namespace platform::ui::testing {
namespace {

using render::ScreenText;

// A table that does not parse fails the test with the parser's message, and an empty table is
// returned in its place, so the caller can go on without reading an empty optional.
StringTable Table(std::string_view text, std::string file) {
  std::string error;
  std::optional<StringTable> table = StringTable::Parse(text, file, error);
  EXPECT_TRUE(table) << error;
  return table.value_or(StringTable(file, "", {}, {}));
}

class TextTest : public UiTest {
protected:
  // The texts are installed before any test loads a scene, because a keyed text is looked up
  // during the load.
  TextTest() {
    auto texts = std::make_unique<Texts>();
    texts->AddTable("en", Table(R"({"texts": {"menu.play": "PLAY", "menu.rate": "RATE US"}})", "strings/en.json"));
    texts->AddTable("de", Table(R"({"texts": {"menu.play": "SPIELEN", "menu.rate": "BEWERTEN"}})", "strings/de.json"));
    InstallTexts(std::move(texts));
  }

  // The path must name an object that has a UiText; neither lookup is checked.
  UiText& Label(const std::string& path) { return *world().FindPath(path)->Get<UiText>(); }
  // `i` counts all draws of the last frame, not only texts. A missing draw, or one of another
  // kind, throws and fails the test.
  const ScreenText& Drawn(size_t i) { return std::get<ScreenText>(ui.lastDraws().at(i)); }
};

TEST_F(TextTest, KeyedTextsFollowTheLanguageAndCodeTextsStayTheCodes) {
  ASSERT_TRUE(engine().scenes().LoadFromText("Menu", R"({"objects": [
    {"name": "Play", "components": [{"type": "UiText", "textKey": "menu.play"}]},
    {"name": "Score", "components": [{"type": "UiText", "textKey": "menu.rate"}]},
    {"name": "Rate", "active": false, "components": [{"type": "UiText", "textKey": "menu.rate"}]}]})"));
  EXPECT_EQ(Label("Play").text, "PLAY") << "shown from the load on";
  // Setting a text from code ends the hold of the key "menu.rate", so the change of language below
  // must leave "1234" alone.
  Label("Score").SetText("1234");
  GetTexts().SetLanguage("de");
  // Labels already on show take the new language during a frame, not inside SetLanguage.
  Frames(1);
  EXPECT_EQ(Label("Play").text, "SPIELEN");
  EXPECT_EQ(Label("Score").text, "1234");
  EXPECT_EQ(Label("Rate").text, "BEWERTEN") << "a hidden text is in the language when it shows";
  Label("Score").SetTextKey("menu.play");
  // No frame has run since the key was set: SetTextKey looks the text up at once, in the current
  // language.
  EXPECT_EQ(Label("Score").text, "SPIELEN");
}

TEST_F(TextTest, AKeyNoTableHasIsReportedWhereTheSceneGivesIt) {
  // The line breaks inside this text matter: "textKey" stands on its third line, and the message
  // below is expected to say Menu.json:3.
  ASSERT_TRUE(engine().scenes().LoadFromText("Menu", R"({"objects": [
    {"name": "Play", "components": [{"type": "UiText",
      "textKey": "menu.plya"}]}]})"));
  EXPECT_EQ(Label("Play").text, "menu.plya");
  EXPECT_TRUE(log_.Contains(
      "Menu.json:3 object Play: field `textKey` names text `menu.plya`, which the English string table lacks; the key is shown"))
      << (log_.lines.empty() ? "(no log)" : log_.lines.back());
}

// Window 1280 x 720: canvas units are pixels.
TEST_F(TextTest, ATextTooBigForItsRectangleIsDrawnSmallerDownToItsFloor) {
  const struct {
    const char* name;
    PixelRect box;
    bool wrap;
    float minFontScale;
    bool fits;    // drawn inside the box
    bool shrunk;  // drawn below its size
  } cases[] = {
      {"fits as it is", {0, 0, 900, 60}, false, 0.5f, true, false},
      {"one line, too wide", {0, 0, 320, 60}, false, 0.5f, true, true},
      {"wrapped, too tall", {0, 0, 200, 90}, true, 0.5f, true, true},
      {"floor reached", {0, 0, 100, 60}, false, 0.8f, false, true},
  };
  SceneObject& canvas = MakeCanvas("Hud");
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& box = Place(canvas, c.name, c.box);
    UiText& text = box.Add<UiText>();
    text.text = "STEER DODGE SURVIVE";
    text.fontSize = 40;
    text.wrap = c.wrap;
    text.minFontScale = c.minFontScale;
    Frames(1);
    // Each round destroys its box at the end, so draw 0 is the text of the current case.
    const ScreenText& drawn = Drawn(0);
    const glm::vec2 extent = drawn.font->Measure(drawn.text, drawn.size);
    // The two sides must agree, so the "floor reached" case has to overflow its box, not merely be
    // allowed to. Half a pixel is granted for rounding.
    EXPECT_EQ(extent.x <= c.box.width + 0.5f && extent.y <= c.box.height + 0.5f, c.fits) << extent.x << "x" << extent.y;
    EXPECT_EQ(drawn.size < 40, c.shrunk) << drawn.size;
    // With a size of 40, a scale of 0.5 gives a floor of 20 and 0.8 one of 32; the small allowance
    // covers float rounding.
    EXPECT_GE(drawn.size, 40 * c.minFontScale - 1e-3f);
    // Wrapping shows as line breaks put into the drawn text; the source text has none, so the
    // unwrapped cases must stay on one line.
    EXPECT_EQ(drawn.text.find('\n') != std::string::npos, c.wrap) << "wraps before it shrinks";
    world().Destroy(box);
    Frames(1);
  }
}

}  // namespace
}  // namespace platform::ui::testing
