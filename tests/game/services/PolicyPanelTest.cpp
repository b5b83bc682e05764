// The privacy options with a policy as long as a real one (53 lines, 3.9 KB): its text is cut to the
// area between the heading and the buttons, starts at its first line, and scrolls by drag, wheel and
// keys as far as the text goes, at a desktop's and a phone's window.
#include "support/ShippedGameTest.h"

#include "engine/render/Font.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiScrollText.h"
#include "engine/ui/UiSystem.h"

namespace {

using platform::Key;
using platform::ui::PixelRect;

constexpr const char* kBody = "PrivacyOptions/Panel/Base/Body";

std::string LongPolicy() {
  std::string text = "Velkaro Chase privacy policy";
  for (int line = 2; line <= 53; ++line) {
    text += "\n" + std::to_string(line) + ". We keep what the game needs to count runs and to show ads, no more.";
  }
  return text;
}

class PolicyPanelTest : public velkaro_test::ShippedGameTest {
protected:
  PolicyPanelTest() {
    device_.responses[velkaro_test::kPolicyAddress].body = LongPolicy();
    engine().AddSystem(&ui_);
  }
  ~PolicyPanelTest() override { engine().RemoveSystem(&ui_); }

  void OpenPanel() {
    Launch("Launch");
    ASSERT_TRUE(Tap("Consent/Dialog/Base/Options"));
    ASSERT_TRUE(RunUntil([&] { return At("PrivacyOptions/Panel/Base/Accept")->activeInHierarchy(); }, "the answers"));
    Seconds(1);  // the panel's intro
  }
  // The body's text as the screen draws it now.
  platform::render::ScreenText Drawn() {
    platform::render::ScreenLayer layer;
    ui_.DrawOn(layer);
    for (const platform::ui::UiDrawItem& item : ui_.lastDraws()) {
      const auto* text = std::get_if<platform::render::ScreenText>(&item);
      if (text && text->text.starts_with("Velkaro Chase privacy policy")) return *text;
    }
    ADD_FAILURE() << "the policy is not drawn";
    return {};
  }
  PixelRect RectOf(const std::string& path) { return ui_.RectOf(*At(path)); }
  platform::ui::UiScrollText& Scroll() { return *At(kBody)->Get<platform::ui::UiScrollText>(); }
  // One frame with `act`'s input, then the screen as drawn after it.
  platform::render::ScreenText After(const std::function<void(platform::InputState&)>& act) {
    act(engine().input());
    Frames(1);
    return Drawn();
  }

  platform::ui::UiSystem ui_{{nullptr, VELKARO_ASSETS_DIR}};
};

bool Overlap(const platform::render::Rect& a, const PixelRect& b) {
  return std::min(a.x + a.width, b.x + b.width) > std::max(a.x, b.x) &&
         std::min(a.y + a.height, b.y + b.height) > std::max(a.y, b.y);
}

TEST_F(PolicyPanelTest, ALongPolicyIsCutToItsAreaAndReadFromItsFirstLine) {
  OpenPanel();
  for (platform::Vec2 window : {platform::Vec2{1280, 720}, platform::Vec2{1080, 2340}}) {
    SCOPED_TRACE(std::to_string(int(window.x)) + "x" + std::to_string(int(window.y)));
    ui_.SetWindowSize(window);
    const platform::render::ScreenText text = Drawn();
    ASSERT_TRUE(text.clip.has_value()) << "the text is cut to its area";
    const platform::render::Rect clip = *text.clip;
    EXPECT_TRUE(clip.x >= 0 && clip.y >= 0 && clip.x + clip.width <= window.x && clip.y + clip.height <= window.y);
    for (const char* other : {"Heading", "Accept", "Decline", "Policy", "Back"}) {
      EXPECT_FALSE(Overlap(clip, RectOf(std::string("PrivacyOptions/Panel/Base/") + other))) << other;
    }
    EXPECT_FLOAT_EQ(text.box.y, clip.y) << "the first line at the top";
    EXPECT_GT(text.box.height, clip.height) << "longer than its area";
    EXPECT_GT(Scroll().range(), 0);
  }
}

TEST_F(PolicyPanelTest, DragWheelAndKeysScrollAsFarAsTheTextGoes) {
  OpenPanel();
  ui_.SetWindowSize({1280, 720});  // one pixel per canvas unit
  const float top = Drawn().clip->y;
  const float line = platform::render::Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts/DejaVuSans.ttf")
                         ->LineHeight(20);  // the body's font at its size
  auto offset = [&](const platform::render::ScreenText& text) { return top - text.box.y; };

  using platform::InputState;
  EXPECT_NEAR(offset(After([](InputState& in) { in.PressButton("ScrollDown"), in.ReleaseButton("ScrollDown"); })),
              3 * line, 0.5f)
      << "a notch of the wheel: three lines";
  EXPECT_NEAR(offset(After([](InputState& in) { in.PressKey(Key::Up), in.ReleaseKey(Key::Up); })), 2 * line, 0.5f);
  EXPECT_EQ(offset(After([](InputState& in) { in.PressKey(Key::Home), in.ReleaseKey(Key::Home); })), 0);
  EXPECT_EQ(offset(After([](InputState& in) { in.PressKey(Key::Up), in.ReleaseKey(Key::Up); })), 0)
      << "nothing above the first line";
  const float page = RectOf(kBody).height - line;
  EXPECT_NEAR(offset(After([](InputState& in) { in.PressKey(Key::PageDown), in.ReleaseKey(Key::PageDown); })), page, 0.5f);

  const platform::render::ScreenText end =
      After([](InputState& in) { in.PressKey(Key::End), in.ReleaseKey(Key::End); });
  EXPECT_NEAR(end.box.y + end.box.height, end.clip->y + end.clip->height, 0.5f) << "the last line at the bottom";
  EXPECT_EQ(offset(After([](InputState& in) { in.PressButton("ScrollDown"), in.ReleaseButton("ScrollDown"); })),
            offset(end))
      << "nothing below the last line";

  // A finger (or the mouse) drags the text up by 100 pixels and back down by 40.
  const PixelRect body = RectOf(kBody);
  const platform::Vec2 centre{body.x + body.width / 2, body.y + body.height / 2};
  After([&](InputState& in) { in.PressKey(Key::Home), in.ReleaseKey(Key::Home), in.MovePointer(centre), in.PressPointer(); });
  After([&](InputState& in) { in.MovePointer(centre - platform::Vec2{0, 100}); });
  EXPECT_NEAR(offset(After([&](InputState& in) { in.MovePointer(centre - platform::Vec2{0, 60}), in.ReleasePointer(); })),
              60, 0.01f);
  EXPECT_NEAR(offset(After([&](InputState& in) { in.MovePointer(centre); })), 60, 0.01f) << "the drag is over";
}

TEST_F(PolicyPanelTest, TheArrowsMoveTheFocusOnceTheTextCannotScrollThatWay) {
  // The panel opens with BACK, top right, in focus; Down from it reaches the answers.
  OpenPanel();
  const platform::ui::UiFocus* focus = platform::ui::UiFocus::Current();
  ASSERT_NE(focus, nullptr);
  const auto focused = [&] {
    const platform::ui::UiButton* button = focus->Focused(ui_.windowSize());
    return button ? button->object().path() : std::string();
  };
  const std::string before = focused();
  Drawn();  // the window draws every frame; the range is what it measured
  After([](platform::InputState& in) { in.PressKey(Key::Down), in.ReleaseKey(Key::Down); });
  EXPECT_GT(Scroll().offset(), 0);
  EXPECT_EQ(focused(), before) << "the arrow scrolled the text";
  After([](platform::InputState& in) { in.PressKey(Key::End), in.ReleaseKey(Key::End); });
  const float end = Scroll().offset();
  After([](platform::InputState& in) { in.PressKey(Key::Down), in.ReleaseKey(Key::Down); });
  EXPECT_EQ(Scroll().offset(), end);
  EXPECT_NE(focused(), before) << "at the end, Down moves the focus";
}

}  // namespace
