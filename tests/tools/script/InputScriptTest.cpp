// Input scripts: the format's errors and a scripted flow reaching game code as a player's input would.
#include "support/EngineTest.h"
#include "engine/ui/UiTestSupport.h"

#include "app/CommandLine.h"
#include "tools/script/InputScript.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFade.h"

using namespace platform;
using namespace platform::app;
using namespace platform::script;
using namespace platform::script;
using velkaro_test::EngineTest;

namespace {

TEST(InputScriptParse, BadLinesNameFileLineAndProblem) {
  struct Case {
    const char* text;
    // Only the beginning of the message, so a case may leave off the tail, as the second
    // out-of-range drag does by stopping at "beyond any screen".
    const char* error;
  } cases[] = {
      {"10 jump", "s.txt:1: unknown command `jump`"},
      {"# fine\n\nx press Submit", "s.txt:3: a command starts with a frame number"},
      {"0 press Submit", "s.txt:1: a command starts with a frame number"},
      {"5 press", "s.txt:1: `press` takes 1 argument(s)"},
      {"5 axis Horizontal 2", "s.txt:1: axis value must be a number in [-1, 1]"},
      {"5 key Hyper", "s.txt:1: unknown key `Hyper`"},
      {"5 press NoSuchButton", "s.txt:1: unknown button `NoSuchButton`"},
      {"5 tap submit", "s.txt:1: unknown button `submit`"},
      {"5 axis Sideways 0.5", "s.txt:1: unknown axis `Sideways`"},
      {"9 tap Submit\n3 tap Submit", "s.txt:2: frame 3 comes before frame 9"},
      {"5 axis Horizontal nan", "s.txt:1: axis value must be a number in [-1, 1]"},
      {"5 axis Horizontal 1e-40", "s.txt:1: axis value must be a number in [-1, 1]"},  // std::stof throws on it
      {"5 drag Pad left 0.5", "s.txt:1: drag takes a path and two numbers"},
      {"5 drag Pad inf 0.5", "s.txt:1: drag takes a path and two numbers"},
      {"5 drag Pad 1e30 0.5", "s.txt:1: drag to 1e30 0.5 is beyond any screen: each number lies in [-1000, 1000]"},
      {"5 drag Pad 0.5 -1000.5", "s.txt:1: drag to 0.5 -1000.5 is beyond any screen"},
      {"20736001 quit", "s.txt:1: frame 20736001 lies past frame 20736000, the last a script may name"},
      {"9 quit\n+18446744073709551615 quit", "s.txt:2: frame +18446744073709551615 lies past frame 20736000"},
      {"20736000 quit\n+1 quit", "s.txt:2: frame +1 lies past frame 20736000"},
      {"7", "s.txt:1: a frame number needs a command after it"},
      {"5 touch 0 Pad 0.5 0.5", "s.txt:1: a finger is a number from 1 to 10, not `0`"},
      {"5 lift 11", "s.txt:1: a finger is a number from 1 to 10, not `11`"},
      {"5 touch 1 Pad 0.5", "s.txt:1: `touch` takes 4 argument(s)"},
      {"5 touch 1 Pad nan 0.5", "s.txt:1: touch takes a finger, a path and two numbers in [-1000, 1000]"},
  };
  for (const Case& c : cases) {
    // Puts the script's text into a failure's output, since all the cases share the same two
    // checks below.
    SCOPED_TRACE(c.text);
    ParsedScript parsed = ParseInputScript(c.text, "s.txt");
    // With a start position of 0, rfind can match only at index 0, which makes this a prefix test.
    // A script that parses without error fails here too, because an empty string starts with none
    // of the expected texts.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    // An error anywhere discards the whole script: in the case of frame 9 followed by frame 3, the
    // valid first line must not survive either.
    EXPECT_TRUE(parsed.commands.empty());
  }
}

// A plus sign adds to the frame of the command before it, not to the script's first frame. The
// input also carries a trailing comment and a final newline, and neither may add a command.
TEST(InputScriptParse, RelativeFramesCountFromThePreviousCommand) {
  ParsedScript parsed = ParseInputScript("10 press Submit  # comment\n+5 release Submit\n+0 quit\n", "s.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  // Stops the test on a wrong count, because the next lines index into the list.
  ASSERT_EQ(parsed.commands.size(), 3u);
  // 10 + 5 = 15.
  EXPECT_EQ(parsed.commands[1].frame, 15u);
  // 15 + 0 = 15, so two commands may share a frame; only going backwards is an error.
  EXPECT_EQ(parsed.commands[2].frame, 15u);
}

// Stands in for game code: it reads input through the same calls a component would use, so the
// tests see what a script does from the game's side.
class Probe : public Component {
public:
  // Frame numbers in which the button went down, not a count, so a press that arrives late or
  // repeats shows up.
  std::vector<uint64_t> submitDown;
  // One reading per OnFrame call. Frames count from 1 and the list from 0, so frame n is found at
  // index n - 1.
  std::vector<float> horizontal;
  void OnFrame() override {
    if (GetInput().ButtonDown("Submit")) submitDown.push_back(GetClock().frame());
    horizontal.push_back(GetInput().Axis("Horizontal"));
  }
};

class InputScriptPlay : public EngineTest {};

// Runs one script through a button press, an axis, a click, a drag and a quit, then compares what
// the probe and the widgets recorded with the frames the script named.
TEST_F(InputScriptPlay, CommandsTakeEffectInTheirFrame) {
  auto& probe = world().Create("probe").Add<Probe>();
  auto& buttonObject = world().Create("Canvas");
  auto& button = buttonObject.Add<ui::UiButton>();
  int clicks = 0;
  button.clicked.Add([&] { ++clicks; });
  // A child of the button's object, which is why the script reaches it as Canvas/Pad while the
  // button itself is plain Canvas.
  auto& padObject = world().Create("Pad", &buttonObject);
  auto& pad = padObject.Add<ui::UiDragArea>();
  std::vector<Vec2> values;
  pad.valueChanged.Add([&](Vec2 v) { values.push_back(v); });

  ParsedScript parsed = ParseInputScript(
      "3 tap Submit\n5 axis Horizontal -0.5\n6 click Canvas\n7 drag Canvas/Pad 0.25 0.5\n8 enddrag Canvas/Pad\n"
      "9 quit\n",
      "s.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  InputScriptPlayer player(engine(), parsed.commands);
  // The engine is given the address of a local, so the player has to be removed again before the
  // test returns.
  engine().AddSystem(&player);
  // More frames than the script needs, so that stopping at frame 9 can only come from its quit
  // command.
  Frames(20);
  engine().RemoveSystem(&player);
  // A tap counts as one press: the button goes down in frame 3 and in no other.
  EXPECT_EQ(probe.submitDown, std::vector<uint64_t>{3});
  // Index 3 is frame 4, one before the axis command, so the value must still be at rest; index 4
  // is frame 5, where it takes effect at once.
  EXPECT_FLOAT_EQ(probe.horizontal[3], 0);
  EXPECT_FLOAT_EQ(probe.horizontal[4], -0.5f);
  EXPECT_EQ(clicks, 1);
  // Exactly one change: the drag reports its position, and ending the drag adds no second value.
  EXPECT_EQ(values, std::vector<Vec2>{Vec2(0.25f, 0.5f)});
  EXPECT_FALSE(pad.dragging());
  EXPECT_TRUE(engine().quitRequested());
  EXPECT_EQ(engine().clock().frame(), 9u);  // RunFrames stops once quit is asked for
}

// Eight commands run here: five are refused, two let go of widgets without complaint, and one
// click lands. A refusal does not stop the script, since the last command still has to work.
TEST_F(InputScriptPlay, WhatAPlayerCouldNotTouchIsRefusedWithTheLineAndFrame) {
  SceneObject& canvas = world().Create("Canvas");
  int clicks = 0;
  // Every button adds to the same counter, so a total of one proves that no refused click got
  // through.
  auto button = [&](const std::string& name, SceneObject& parent) -> SceneObject& {
    SceneObject& object = world().Create(name, &parent);
    object.Add<ui::UiButton>().clicked.Add([&] { ++clicks; });
    return object;
  };
  button("Hidden", canvas).SetActive(false);
  SceneObject& closed = world().Create("Closed", &canvas);
  // The button below stays active itself; it is out of reach only because its parent's fade is not
  // interactable.
  closed.Add<ui::UiFade>().interactable = false;
  button("Behind", closed);
  SceneObject& pad = world().Create("Pad", &canvas);
  pad.Add<ui::UiDragArea>();
  // The pad is used for two different refusals: dragging it fails because it is hidden, while
  // clicking it fails because it has no button, and that reason is reported even though the pad is
  // inactive as well.
  pad.SetActive(false);
  button("Shown", canvas);

  ParsedScript parsed = ParseInputScript(
      "2 click Canvas/Hidden\n3 hold Canvas/Closed/Behind\n4 drag Canvas/Pad 0.5 0.5\n5 click Canvas/Gone\n"
      "6 click Canvas/Pad\n7 unhold Canvas/Hidden\n7 enddrag Canvas/Pad\n8 click Canvas/Shown\n",
      "s.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  InputScriptPlayer player(engine(), parsed.commands);
  engine().AddSystem(&player);
  Frames(10);
  engine().RemoveSystem(&player);

  EXPECT_EQ(clicks, 1) << "only the shown button";
  EXPECT_EQ(player.refused(), 5) << "letting go of a hidden widget is never refused";
  // Script line and frame differ in each message, so mixing up the two numbers would be noticed.
  for (const char* line : {"input script line 1, frame 2: refused `click Canvas/Hidden`: Canvas/Hidden is hidden or inactive",
                           "input script line 2, frame 3: refused `hold Canvas/Closed/Behind`: Canvas/Closed/Behind is hidden",
                           "input script line 3, frame 4: refused `drag Canvas/Pad 0.5 0.5`: Canvas/Pad is hidden",
                           "input script line 4, frame 5: refused `click Canvas/Gone`: there is no object at Canvas/Gone",
                           "input script line 5, frame 6: refused `click Canvas/Pad`: Canvas/Pad has no button"}) {
    EXPECT_EQ(log_.Count(line), 1) << line;
  }
}

// Fingers go through the pointer's own path: one holds the pad while another taps a button beside it,
// and lifting a finger that is not down is refused.
class FingerScript : public platform::ui::testing::UiTest {};

// Finger 1 goes down on the pad in frame 2 and is never lifted; finger 2 presses and leaves the
// button in frames 4 and 5, in between.
TEST_F(FingerScript, FingersHoldTheirOwnWidgetsAtOnce) {
  SceneObject& canvas = MakeCanvas("Canvas");
  SceneObject& pad = Place(canvas, "Pad", {100, 500, 400, 100});
  pad.Add<ui::UiImage>();
  auto& area = pad.Add<ui::UiDragArea>();
  Watch(MakeButton(canvas, "Pause", {1100, 20, 100, 100}), "pause");
  ParsedScript parsed = ParseInputScript(
      "2 touch 1 Canvas/Pad 0.5 0.5\n3 touch 1 Canvas/Pad 0.8 0.5\n4 touch 2 Canvas/Pause 0.5 0.5\n5 lift 2\n"
      "6 lift 3\n",
      "s.txt");
  ASSERT_TRUE(parsed.error.empty()) << parsed.error;
  InputScriptPlayer player(engine(), parsed.commands);
  player.SetDumpSources({.screen = &ui});
  engine().AddSystem(&player);
  // One frame beyond the last command, which is in frame 6.
  Frames(7);
  EXPECT_TRUE(area.dragging()) << "finger 1 is still down";
  // Touching again with a finger that is already down moves it, so the pad follows from 0.5 to
  // 0.8.
  EXPECT_NEAR(area.value().x, 0.8f, 1e-5f);
  // The touch gives the press, and the lift gives the release followed by the click.
  EXPECT_EQ(journal, (std::vector<std::string>{"pause:press", "pause:release", "pause:click"}));
  EXPECT_EQ(player.refused(), 1);
  EXPECT_EQ(log_.Count("input script line 5, frame 6: refused `lift 3`: finger 3 is not on the screen"), 1);
  engine().RemoveSystem(&player);
}

TEST(CommandLineTest, OptionsAndTheirErrors) {
  ParseResult ok = ParseCommandLine({"--headless", "--autoplay", "--seconds", "120", "--seed", "7", "--car", "2"});
  ASSERT_TRUE(ok.error.empty());
  EXPECT_TRUE(ok.options.headless && ok.options.autoplay);
  EXPECT_FLOAT_EQ(ok.options.seconds, 120);
  EXPECT_EQ(ok.options.seed, 7u);
  EXPECT_EQ(ok.options.car, 2);
  // Options may stand between the word prefs and its command: --data-dir and its value are taken
  // out, and the remaining words keep their order.
  ParseResult prefs = ParseCommandLine({"prefs", "--data-dir", "/tmp/x", "set", "Money", "5"});
  EXPECT_TRUE(prefs.options.isPrefsCommand);
  EXPECT_EQ(prefs.options.prefsCommand, (std::vector<std::string>{"set", "Money", "5"}));
  ParseResult notch = ParseCommandLine({"--safe-area", "0,141,63,141"});
  ASSERT_TRUE(notch.error.empty()) << notch.error;
  EXPECT_EQ(notch.options.safeArea, (std::array<int, 4>{0, 141, 63, 141}));
  // Covers a negative count, a zero duration, a missing value, an unknown option, text for a
  // number, and safe areas with three, five, negative or non-numeric parts.
  for (const auto& bad : std::vector<std::vector<std::string>>{
           {"--frames", "-1"}, {"--seconds", "0"}, {"--car"}, {"--bogus"}, {"--seed", "x"},
           {"--safe-area", "0,141,63"}, {"--safe-area", "0,141,63,141,5"}, {"--safe-area", "0,-1,0,0"},
           {"--safe-area", "a,b,c,d"}}) {
    EXPECT_FALSE(ParseCommandLine(bad).error.empty()) << bad[0];
  }
}

}  // namespace
