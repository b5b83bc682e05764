// Replay files: what a recording writes reads back exactly, and a file that cannot be played as
// recorded is refused with what is wrong and what to do.
#include "tools/replay/ReplayFile.h"

#include <gtest/gtest.h>

using namespace platform;
using namespace platform::replay;

namespace {

// The base of the two builders below. Fields the type does not use keep their defaults, which the
// round-trip test compares as well.
ReplayEvent Event(uint64_t frame, ReplayEvent::Type type) {
  ReplayEvent e;
  e.frame = frame;
  e.type = type;
  return e;
}

// The defaults describe an event of the mouse with no name, key or position, so a case spells out
// only what its kind carries. A finger is chosen by passing its number as `pointer`.
ReplayEvent Input(uint64_t frame, InputEventKind kind, std::string name = {}, float value = 0, Key key = Key::Unknown,
                  Vec2 position = {}, int pointer = kMousePointer) {
  ReplayEvent e = Event(frame, ReplayEvent::Type::Input);
  e.input = {kind, std::move(name), value, key, position, pointer};
  return e;
}

// `after` marks an action taken between frames, once `frame` has run, instead of inside it. That
// is how frame 0 can carry an action at all: it stands for the time before the first frame, and a
// plain event there is refused.
ReplayEvent Action(uint64_t frame, ui::UiActionKind kind, std::string path, Vec2 value = {}, bool after = false) {
  ReplayEvent e = Event(frame, ReplayEvent::Type::UiAction);
  e.afterFrame = after;
  e.action = kind;
  e.path = std::move(path);
  e.value = value;
  return e;
}

// Eight lines, which matters because the refusal cases expect exact line numbers. A `-` stands for
// the empty scene name.
const std::string kHeader =
    "velkaro-replay 2\nversion 0.1.0\nseed 1\nscene -\nautoplay 0\ncar -1\nseconds 60\nframes -1\n";
const std::string kGood = kHeader + "1 dt 0.016666668\n";
const std::string kMirrored = "velkaro-replay 1" + kHeader.substr(kHeader.find('\n'));

// Writes settings and events to text, parses that text and compares field by field. The values sit
// where a loose writer or reader would lose something: a seed above the signed 32-bit range, a
// third that has no short decimal form, and preferences with a space, a percent sign, a line
// break, a lone `-` and an empty value. The last two must stay apart although `-` also marks an
// empty scene.
TEST(ReplayFileTest, WhatIsWrittenReadsBackExactly) {
  ReplaySettings settings{
      .version = "0.1.0",
      .seed = 4000000000u,
      .scene = "",
      .autoplay = true,
      .car = 3,
      .seconds = 1.0f / 3,
      .frames = 250,
      .prefs = {{"Money", "120"}, {"Name with space", "-"}, {"Note", "50% off\n#1"}, {"Empty", ""}}};
  // A frame time travels in the first component of `value`; a screen size uses both, as width and
  // height.
  ReplayEvent frameTime = Event(1, ReplayEvent::Type::FrameTime);
  frameTime.value = {0.1f, 0};
  ReplayEvent screen = Event(1, ReplayEvent::Type::Screen);
  screen.value = {1920, 1080};
  ReplayEvent reseed = Event(5, ReplayEvent::Type::Reseed);
  // The largest seed the format takes; the refusal cases show that one more, 4294967296, is
  // rejected.
  reseed.seed = 4294967295u;
  // Frames never go down from one entry to the next, since a file whose frames step back is
  // refused. Names and typed text hold spaces, `%` and `#`, which the format uses itself: spaces
  // part the arguments, `#` opens a comment, and a name ending in `%2` is refused as bad
  // arguments. Pointer 10 is the highest finger accepted. Frame 7 has a drag inside the frame and
  // one after it, which only `afterFrame` tells apart.
  std::vector<ReplayEvent> events = {
      Action(0, ui::UiActionKind::Click, "Canvas/Start", {}, true),
      frameTime,
      screen,
      Input(2, InputEventKind::ButtonPress, "Fire 1"),
      Input(2, InputEventKind::ButtonRelease, "Submit"),
      Input(3, InputEventKind::Axis, "Horizontal", -0.123456789f),
      Input(3, InputEventKind::KeyPress, {}, 0, Key::Escape),
      Input(3, InputEventKind::KeyRelease, {}, 0, Key::A),
      Input(4, InputEventKind::PointerMove, {}, 0, Key::Unknown, {12.5f, 700.25f}),
      Input(4, InputEventKind::PointerPress),
      Input(4, InputEventKind::PointerRelease),
      Input(4, InputEventKind::PointerMove, {}, 0, Key::Unknown, {-3, 5}, 10),
      Input(4, InputEventKind::PointerPress, {}, 0, Key::Unknown, {}, 2),
      Input(4, InputEventKind::PointerRelease, {}, 0, Key::Unknown, {}, 1),
      Input(4, InputEventKind::Text, "a b%#\b"),
      Action(5, ui::UiActionKind::Click, "CanvasShop/Base/Select"),
      reseed,
      Action(5, ui::UiActionKind::Press, "Canvas/Left Button"),
      Action(6, ui::UiActionKind::Release, "Canvas/Left Button"),
      Action(6, ui::UiActionKind::BeginDrag, "Pad%1"),
      Action(7, ui::UiActionKind::DragTo, "Pad%1", {0.3f, 1.0f / 7}),
      Action(7, ui::UiActionKind::EndDrag, "Pad%1"),
      Action(7, ui::UiActionKind::ResetKnob, "Pad%1"),
      Action(7, ui::UiActionKind::DragTo, "Pad%1", {-0.5f, 2}, true),
      Action(8, ui::UiActionKind::DragTo, "Pad%1", {-ui::kMaxDragReach, ui::kMaxDragReach}),  // the range's ends
  };
  std::string text = ReplayHeaderText(settings);
  for (const ReplayEvent& e : events) text += ReplayEventLine(e);
  // The digest has its top bit set, so it survives only if it is read as a full unsigned 64-bit
  // number.
  text += ReplayEndLine(9, 0xfedcba9876543210ull);

  // The line breaks on both sides make the search match a whole line. Without the closing one, the
  // finger's line `4 pointerdown 2` would satisfy it too.
  EXPECT_NE(text.find("\n4 pointerdown\n"), std::string::npos) << "the mouse's lines are as in files before fingers";
  EXPECT_NE(text.find("\n4 pointerdown 2\n"), std::string::npos);
  ParsedReplay parsed = ParseReplay(text, "r.txt", "0.1.0");
  // Fatal, because after a refusal there would be nothing to compare; the text is printed to show
  // which line was at fault.
  ASSERT_EQ(parsed.error, "") << text;
  const Replay& r = parsed.replay;
  EXPECT_EQ(r.settings.seed, settings.seed);
  EXPECT_EQ(r.settings.scene, "");
  EXPECT_TRUE(r.settings.autoplay);
  EXPECT_EQ(r.settings.car, 3);
  EXPECT_EQ(r.settings.seconds, settings.seconds);  // exactly, not nearly
  EXPECT_EQ(r.settings.frames, 250);
  EXPECT_EQ(r.settings.prefs, settings.prefs);
  EXPECT_EQ(r.endFrame, 9u);
  EXPECT_EQ(r.digest, 0xfedcba9876543210ull);
  // The sizes must agree before the loop uses one index for both lists.
  ASSERT_EQ(r.events.size(), events.size());
  for (size_t i = 0; i < events.size(); ++i) {
    // Names the event by its own line in the file, since an index alone would say little when one
    // field differs.
    SCOPED_TRACE(ReplayEventLine(events[i]));
    const ReplayEvent& want = events[i];
    const ReplayEvent& got = r.events[i];
    EXPECT_EQ(got.frame, want.frame);
    EXPECT_EQ(got.type, want.type);
    EXPECT_EQ(got.input.kind, want.input.kind);
    EXPECT_EQ(got.input.name, want.input.name);
    EXPECT_EQ(got.input.value, want.input.value);
    EXPECT_EQ(got.input.key, want.input.key);
    EXPECT_EQ(got.input.position, want.input.position);
    EXPECT_EQ(got.input.pointer, want.input.pointer);
    EXPECT_EQ(got.action, want.action);
    EXPECT_EQ(got.path, want.path);
    EXPECT_EQ(got.afterFrame, want.afterFrame);
    EXPECT_EQ(got.value, want.value);
    EXPECT_EQ(got.seed, want.seed);
  }
}

// Each case pairs a file's text with how its error must begin. An error found on a line carries
// that line's number, while a missing `end`, a wrong format or a wrong version names just the
// file. Many header cases have no `end` line either, so they also show that the bad line is
// reported first. Numbers fail in two ways: `1e39` does not fit a float and is a bad argument,
// while `1e30` fits and is refused for its range. With the last event on frame 1, an end on frame
// 1000000 is 999999 frames later.
TEST(ReplayFileTest, FilesThatCannotPlayAsRecordedAreRefused) {
  struct Case {
    std::string text;
    const char* error;
  } cases[] = {
      {"velkaro-replay 3\nversion 0.1.0\n",
       "r.txt: made in replay format 3; this build plays format 2 only: record the run again with this build"},
      {"velkaro-replay 2\nversion 0.0.9\n1 end 0\n",
       "r.txt: recorded by version 0.0.9 of the game; this is version 0.1.0, which may play it differently"},
      {"1 press Submit\n", "r.txt:1: not a replay file: it must start with `velkaro-replay 2`"},
      {"", "r.txt: empty; a replay starts with `velkaro-replay`"},
      {"velkaro-replay 2\nseed 1\n1 end 0\n", "r.txt:3: the header has no `version` line"},
      {kGood + "5 press Submit\n", "r.txt: no `end` line: the recording was cut short"},
      {kGood + "5 press Submit\n4 release Submit\n5 end 0\n", "r.txt:11: frame 4 comes after frame 5"},
      {kGood + "2 jump\n", "r.txt:10: unknown event `jump`"},
      {kGood + "2 axis Horizontal 3\n", "r.txt:10: bad arguments for `axis`"},
      {kGood + "2 keydown Hyper\n", "r.txt:10: bad arguments for `keydown`"},
      {kGood + "2 text -\n", "r.txt:10: bad arguments for `text`"},
      {kGood + "2 text " + std::string(kMaxTypedBytes + 1, 'x') + "\n", "r.txt:10: bad arguments for `text`"},
      {kGood + "2 dragto Pad 0.5\n", "r.txt:10: bad arguments for `dragto`"},
      {kGood + "2 click Pad%2\n", "r.txt:10: bad arguments for `click`"},
      {kGood + "2 end xyz\n", "r.txt:10: `end` takes the run's digest in hex"},
      {kGood + "2 end 0\n3 press Submit\n", "r.txt:11: nothing may follow the `end` line"},
      {kGood + "5 after hold B\n4 end 0\n", "r.txt:11: frame 4 comes after frame 5"},
      {kGood + "0 press Submit\n", "r.txt:10: a frame number is 1 or more"},
      {kGood + "3 after press Submit\n", "r.txt:10: unknown outside action `press`"},
      {kGood + "3 after\n", "r.txt:10: a frame number needs an event after it"},
      {kGood + "3 seed -1\n", "r.txt:10: bad arguments for `seed`"},
      {kGood + "3 seed 4294967296\n", "r.txt:10: bad arguments for `seed`"},
      {kGood + "3 after seed 5\n", "r.txt:10: unknown outside action `seed`"},
      {kGood + "seed 2\n", "r.txt:10: `seed` belongs in the header, before the first event"},
      {"velkaro-replay 2\nversion 0.1.0\ncolour red\n", "r.txt:3: unknown header line `colour`"},
      {"velkaro-replay 2\nversion 0.1.0\nautoplay yes\n", "r.txt:3: bad value for `autoplay`"},
      // Numbers that would reach a car's pose or the clock.
      {kGood + "2 dt nan\n", "r.txt:10: bad arguments for `dt`"},
      {kGood + "2 dt inf\n", "r.txt:10: bad arguments for `dt`"},
      {kGood + "2 pointer nan 3\n", "r.txt:10: bad arguments for `pointer`"},
      {kGood + "2 pointer 3 -inf\n", "r.txt:10: bad arguments for `pointer`"},
      {kGood + "2 screen 1e39 720\n", "r.txt:10: bad arguments for `screen`"},
      {kGood + "2 dragto Pad nan 0.5\n", "r.txt:10: bad arguments for `dragto`"},
      {kGood + "2 axis Horizontal nan\n", "r.txt:10: bad arguments for `axis`"},
      {"velkaro-replay 2\nversion 0.1.0\nseconds nan\n", "r.txt:3: bad value for `seconds`"},
      {"velkaro-replay 2\nversion 0.1.0\nseconds inf\n", "r.txt:3: bad value for `seconds`"},
      {"velkaro-replay 2\nversion 0.1.0\nseconds 0\n", "r.txt:3: bad value for `seconds`"},
      {kGood + "1000000 end 0\n", "r.txt:10: the end comes 999999 frames after"},
      // Finite numbers too far out for any screen or clock, a drag to x = 1e30 among them.
      {kGood + "2 dragto Pad 1e30 0.5\n", "r.txt:10: `dragto 1e+30 0.5` is beyond any screen"},
      {kGood + "2 dragto Pad 0.5 -1000.5\n", "r.txt:10: `dragto 0.5 -1000.5` is beyond any screen"},
      {kGood + "2 pointer 1e20 3\n", "r.txt:10: `pointer 1e+20 3` is off any screen"},
      {kGood + "2 pointerdown 11\n", "r.txt:10: pointer 11 is no pointer: 0 (the mouse) to 10 (fingers)"},
      {kGood + "2 pointer 5 5 -1\n", "r.txt:10: pointer -1 is no pointer"},
      {kGood + "2 pointerup 1.5\n", "r.txt:10: bad arguments for `pointerup`"},
      {kGood + "2 pointer 5 5 1 2\n", "r.txt:10: bad arguments for `pointer`"},
      {kGood + "2 screen 1280 -720\n", "r.txt:10: `screen 1280 -720` is no window size"},
      {kGood + "2 screen 70000 720\n", "r.txt:10: `screen 70000 720` is no window size"},
      {kGood + "2 dt 1e30\n", "r.txt:10: `dt 1e+30` is no frame time: 0 to 1 seconds"},
      {kGood + "18446744073709551615 end 0\n", "r.txt:10: frame 18446744073709551615 lies past frame 20736000"},
      {kGood + "20736001 press Submit\n", "r.txt:10: frame 20736001 lies past frame 20736000"},
      {"velkaro-replay 2\nversion 0.1.0\nseconds 1e30\n", "r.txt:3: bad value for `seconds`: above 0 up to 86400"},
      {"velkaro-replay 2\nversion 0.1.0\ncar -2\n", "r.txt:3: bad value for `car`: a shop index, or -1"},
      {"velkaro-replay 2\nversion 0.1.0\nframes 2000000000\n", "r.txt:3: bad value for `frames`: -1 to 20736000"},
      // Written before the pad's direction was mended: its drags would steer the other way.
      {kMirrored + "0 after begindrag Pad\n0 after dragto Pad 0.9 0.5\n",
       "r.txt:10: `dragto` in replay format 1, recorded before the touch pad's direction was mended, would steer "
       "the other way: record the run again with this build"},
      {kMirrored + "2 pointerdown\n3 pointer 900 650\n", "r.txt:10: `pointer` in replay format 1"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    ParsedReplay parsed = ParseReplay(c.text, "r.txt", "0.1.0");
    // `rfind` from position 0 gives 0 just when the error starts with the expected text, so a case
    // may leave out the end of a long message.
    EXPECT_EQ(parsed.error.rfind(c.error, 0), 0u) << parsed.error;
    // A refusal hands back no events, not even those read before the bad line: the cases built on
    // `kGood` have a valid frame time ahead of the fault.
    EXPECT_TRUE(parsed.replay.events.empty());
  }
}

// Format 1 is refused only where a line carries a pad drag or a pointer position. A click, a key
// and a pointer press without a position mean the same in both formats, so this file parses.
TEST(ReplayFileTest, AnOldFormatFileWithoutPadDragsStillPlays) {
  ParsedReplay parsed = ParseReplay(kMirrored + "0 after click Canvas/Start\n2 keydown Right\n2 pointerdown\n3 end 1f\n",
                                    "r.txt", "0.1.0");
  ASSERT_EQ(parsed.error, "");
  // The `end` line is no event: its frame and digest are kept apart, which leaves the click, the
  // key and the pointer press.
  ASSERT_EQ(parsed.replay.events.size(), 3u);
  EXPECT_EQ(parsed.replay.events[2].input.pointer, kMousePointer) << "a pointer of an older file is the mouse";
  EXPECT_EQ(parsed.replay.digest, 0x1fu);
}

// A line that is all comment is skipped, and a comment behind an event is cut off before its
// arguments are read. Frame 5 holds an event inside the frame, an action after it and the end, so
// equal frame numbers are in order; only a lower one is refused.
TEST(ReplayFileTest, CommentsAndActionsBeforeTheFirstFrame) {
  ParsedReplay parsed = ParseReplay(
      kHeader + "# the bot's hands\n0 after click A\n1 dt 0.02\n5 press Submit  # held\n5 after hold B\n5 end 1f\n",
      "r.txt", "0.1.0");
  ASSERT_EQ(parsed.error, "");
  // The click, the frame time, the press and the hold, in file order; index 2 below is therefore
  // the press on frame 5.
  ASSERT_EQ(parsed.replay.events.size(), 4u);
  EXPECT_EQ(parsed.replay.events[0].frame, 0u);
  EXPECT_TRUE(parsed.replay.events[0].afterFrame);
  EXPECT_FALSE(parsed.replay.events[2].afterFrame);
  EXPECT_EQ(parsed.replay.endFrame, 5u);
  // The digest is written in hex without a prefix, so `1f` reads as 31.
  EXPECT_EQ(parsed.replay.digest, 0x1fu);
}

}  // namespace
