// The one-line text field: what a player types by keyboard, on-screen keyboard or pad is what the screen
// draws, refusals are told, and while it waits the screen's focus and its Submit leave the keys alone.
#include "UiTestSupport.h"

#include "engine/ui/UiFocus.h"
#include "engine/ui/UiTextInput.h"

#include <cctype>
#include <utility>

namespace platform::ui::testing {
namespace {

class TextInputTest : public UiTest {
protected:
  // A name field over a focused OK button, as a dialog over a menu.
  TextInputTest() {
    SceneObject& canvas = MakeCanvas("Dialog");
    Watch(MakeButton(canvas, "Ok", {500, 500, 200, 80}), "Ok");
    SceneObject& box = Place(canvas, "Name", {340, 200, 600, 80});
    UiText& text = box.Add<UiText>();
    field = &box.Add<UiTextInput>();
    field->shown = &text;
    field->maxLength = 6;
    field->accepts = [](char c) { return std::isalnum(static_cast<unsigned char>(c)) || c == ' '; };
    field->confirmed.Add([this](const std::string& name) { journal.push_back("confirmed:" + name); });
    field->cancelled.Add([this] { journal.push_back("cancelled"); });
    field->refused.Add([this](TextRefusal why, char c) {
      journal.push_back(std::string(why == TextRefusal::Full ? "full:" : "refused:") + c);
    });
    focus = &world().Create("EventSystem").Add<UiFocus>();
    focus->Select(world().FindPath("Dialog/Ok"));
    Frames(1);
  }
  // The field's text as the screen drew it last.
  std::string Drawn() const {
    for (const UiDrawItem& item : ui.lastDraws()) {
      if (const auto* text = std::get_if<render::ScreenText>(&item)) return text->text;
    }
    return "(nothing drawn)";
  }
  void Hit(Key key) {
    GetInput().PressKey(key);
    Frames(1);
    GetInput().ReleaseKey(key);
    Frames(1);
  }
  void Type(const std::string& text) {
    GetInput().TypeText(text);
    Frames(1);
  }
  void Pad(const char* axis, float value) {
    GetInput().SetAxis(axis, value);
    Frames(1);
    GetInput().SetAxis(axis, 0);
    Frames(1);
  }

  UiTextInput* field;
  UiFocus* focus;
};

TEST_F(TextInputTest, TypingAndBackspaceShowOnScreenWithTheCaret) {
  EXPECT_EQ(Drawn(), "|");
  Type("Ana");
  Type(" K");
  EXPECT_EQ(Drawn(), "Ana K|");
  Hit(Key::Backspace);
  EXPECT_EQ(Drawn(), "Ana |");
  Type("\b\bn");  // a phone's delete arrives as a backspace character
  EXPECT_EQ(Drawn(), "Ann|");
  // A quick typist's Backspace and next letter in one frame, in the order they came.
  platform::GetInput().PressKey(Key::Backspace);
  platform::GetInput().TypeText("a");
  platform::GetInput().ReleaseKey(Key::Backspace);
  Frames(1);
  EXPECT_EQ(Drawn(), "Ana|");
  Type("\b\b\bAnn");
  for (int i = 0; i < 5; ++i) Hit(Key::Backspace);
  EXPECT_EQ(Drawn(), "|") << "backspace on an empty field does nothing";
  EXPECT_TRUE(journal.empty());
}

TEST_F(TextInputTest, RefusedAndExcessCharactersAreLeftOutAndTold) {
  const std::pair<const char*, const char*> cases[] = {
      {"a<b", "refused:<"}, {"\xC3\xA9", "refused:\xC3"}, {"\t", "refused:\t"}, {"abcdefg", "full:g"}};
  for (const auto& [typed, told] : cases) {
    SCOPED_TRACE(typed);
    field->SetText("");
    journal.clear();
    Type(typed);
    ASSERT_FALSE(journal.empty());
    EXPECT_EQ(journal.front(), told);
    for (char c : field->text()) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c)) || c == ' ');
    EXPECT_LE(field->text().size(), 6u);
  }
  EXPECT_EQ(field->text(), "abcdef");
  field->SetText("x>y and more");
  EXPECT_EQ(field->text(), "xy and") << "set text obeys the same rules";
}

TEST_F(TextInputTest, EnterConfirmsEscapeCancelsAndSpaceOnlyTypes) {
  Type("Bo");
  GetInput().PressKey(Key::Space);  // bound to Submit as well
  GetInput().TypeText(" ");
  Frames(1);
  GetInput().ReleaseKey(Key::Space);
  Hit(Key::Right);  // the arrows do not move the screen's focus either
  Type("2");
  Hit(Key::Enter);
  Hit(Key::Escape);
  EXPECT_EQ(journal, (std::vector<std::string>{"confirmed:Bo 2", "cancelled"})) << "the focused Ok is never clicked";
  EXPECT_EQ(Drawn(), "Bo 2|");

  world().FindPath("Dialog/Name")->SetActive(false);
  Frames(1);
  Hit(Key::Enter);
  EXPECT_EQ(journal.back(), "Ok:click") << "with the field gone the focus has the keys again";
}

TEST_F(TextInputTest, APadEntersLettersByCyclingAndMoving) {
  Pad("Horizontal", 1);   // a new letter: the first of the set
  Pad("Vertical", -1);    // down: the next one
  Pad("Vertical", -1);
  Pad("Horizontal", 1);
  Pad("Vertical", 1);     // up from 'A' wraps to the end of the set
  EXPECT_EQ(Drawn(), "C.|");
  Pad("Horizontal", -1);
  EXPECT_EQ(Drawn(), "C|");
  GetInput().PressButton("Submit");
  Frames(1);
  GetInput().ReleaseButton("Submit");
  Frames(1);
  EXPECT_EQ(journal.back(), "confirmed:C");
}

TEST_F(TextInputTest, LetterKeysBoundToTheAxesTypeInsteadOfCycling) {
  // A and D steer the "Horizontal" axis elsewhere; here they are letters, never a new or removed one.
  GetInput().PressKey(Key::D);
  GetInput().TypeText("d");
  Frames(1);
  GetInput().ReleaseKey(Key::D);
  GetInput().PressKey(Key::A);
  GetInput().TypeText("a");
  Frames(1);
  GetInput().ReleaseKey(Key::A);
  Frames(1);
  EXPECT_EQ(Drawn(), "da|");
}

}  // namespace
}  // namespace platform::ui::testing
