/*
 * Parses a text of timed commands and plays them into the engine's input state and widgets. Names,
 * numbers and argument counts are checked at load, so playing can index and convert arguments
 * without checking them again; what depends on the scene, such as a path or a covered widget, is
 * checked when the command runs and ends in Refuse. BeginFrame runs the commands that are due, and
 * Render writes the dumps they asked for. Taps and dumps are finished later, through the pending
 * lists. SetDumpSources supplies the screen and ads that the covering checks and finger commands
 * rely on.
 */
#include "tools/script/InputScript.h"

#include "tools/script/AdOverlayView.h"
#include "engine/base/Log.h"
#include "engine/data/FileText.h"
#include "engine/core/SceneDirector.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiSystem.h"
#include "engine/kits/SimulatedAdsSdk.h"

#include <charconv>
#include <cmath>
#include <map>
#include <sstream>

namespace platform::script {
namespace {

// Verbs and how many arguments each takes.
const std::map<std::string, size_t, std::less<>> kVerbs = {
    {"press", 1}, {"release", 1}, {"tap", 1},    {"axis", 2},  {"key", 1},     {"keydown", 1}, {"keyup", 1},
    {"click", 1}, {"hold", 1},    {"unhold", 1}, {"drag", 3},  {"enddrag", 1}, {"quit", 0},
    {"dump", 1},  {"touch", 4},   {"lift", 1},
    {"dump", 1},  {"type", 1},
};

// A finger's number: 1 to the last pointer (0 is the mouse).
bool ParseFinger(const std::string& text, int& out) {
  const char* end = text.data() + text.size();
  // The whole word has to be consumed, so `2x` fails, as does a number too large for an int. The
  // range matters later too: RunFinger uses the number as an index into fingersDown_.
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  return ec == std::errc() && ptr == end && out > kMousePointer && out < kPointerCount;
}

// A finite number. Subnormal ones are refused as well: the player reads numbers with std::stof,
// which throws on them.
bool ParseFloat(const std::string& text, float& out) {
  const char* end = text.data() + text.size();
  auto [ptr, ec] = std::from_chars(text.data(), end, out);
  // The isnormal test turns away infinities, NaN and subnormals but also zero, which the last
  // condition lets back in.
  return ec == std::errc() && ptr == end && (std::isnormal(out) || out == 0);
}

// Returns what is wrong, or an empty string. The caller has already matched the argument count to
// the verb, so args can be indexed freely here.
std::string CheckArguments(const ScriptCommand& c) {
  // A default input state serves as the list of known button and axis names, because no engine is
  // at hand while a script is parsed.
  static const InputState kStandard;
  if ((c.verb == "press" || c.verb == "release" || c.verb == "tap") && !kStandard.HasButton(c.args[0])) {
    return "unknown button `" + c.args[0] + "`";
  }
  if (c.verb == "axis" && !kStandard.HasAxis(c.args[0])) return "unknown axis `" + c.args[0] + "`";
  if (c.verb == "axis") {
    float v;
    if (!ParseFloat(c.args[1], v) || v < -1 || v > 1) return "axis value must be a number in [-1, 1]";
  }
  if (c.verb == "drag") {
    float x, y;
    if (!ParseFloat(c.args[1], x) || !ParseFloat(c.args[2], y)) return "drag takes a path and two numbers";
    if (std::abs(x) > ui::kMaxDragReach || std::abs(y) > ui::kMaxDragReach) {
      return "drag to " + c.args[1] + " " + c.args[2] + " is beyond any screen: each number lies in [-" +
             std::to_string(int(ui::kMaxDragReach)) + ", " + std::to_string(int(ui::kMaxDragReach)) +
             "] (0 to 1 is inside the area)";
    }
  }
  int finger;
  if ((c.verb == "touch" || c.verb == "lift") && !ParseFinger(c.args[0], finger)) {
    return "a finger is a number from 1 to " + std::to_string(kPointerCount - 1) + ", not `" + c.args[0] + "`";
  }
  if (c.verb == "touch") {
    float x, y;
    if (!ParseFloat(c.args[2], x) || !ParseFloat(c.args[3], y) || std::abs(x) > ui::kMaxDragReach ||
        std::abs(y) > ui::kMaxDragReach) {
      return "touch takes a finger, a path and two numbers in [-" + std::to_string(int(ui::kMaxDragReach)) + ", " +
             std::to_string(int(ui::kMaxDragReach)) + "] (0 to 1 is inside the object)";
    }
  }
  if (c.verb == "type" && c.args[0].size() > kMaxTypedBytes) {
    return "type takes at most " + std::to_string(kMaxTypedBytes) + " characters at once";
  }
  if ((c.verb == "key" || c.verb == "keydown" || c.verb == "keyup") && KeyFromName(c.args[0]) == Key::Unknown) {
    return "unknown key `" + c.args[0] + "`";
  }
  return {};
}

}  // namespace

// The result is all or nothing: the first bad line clears the commands gathered so far and leaves
// only the error.
ParsedScript ParseInputScript(const std::string& text, const std::string& fileName) {
  ParsedScript result;
  std::istringstream lines(text);
  std::string line;
  uint64_t lastFrame = 1;
  for (int number = 1; std::getline(lines, line); ++number) {
    // The comment is cut before the line is split into words, so an argument cannot contain '#'. A
    // line left blank is skipped but still counted for messages.
    if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
    std::istringstream words(line);
    std::string frameWord;
    if (!(words >> frameWord)) continue;
    auto fail = [&](const std::string& what) {
      result.error = fileName + ":" + std::to_string(number) + ": " + what;
      result.commands.clear();
      return result;
    };
    bool relative = frameWord[0] == '+';
    uint64_t frame = 0;
    // The plus sign is stepped over because from_chars does not accept one. A lone `+` then has no
    // digits and fails, as does a negative number.
    const char* begin = frameWord.data() + (relative ? 1 : 0);
    const char* end = frameWord.data() + frameWord.size();
    auto [ptr, ec] = std::from_chars(begin, end, frame);
    if (ec != std::errc() || ptr != end || (!relative && frame == 0)) {
      return fail("a command starts with a frame number (1 or more) or +N");
    }
    // Bounded before the sum, which then cannot wrap.
    if (frame > kMaxScriptFrame || (relative ? lastFrame + frame : frame) > kMaxScriptFrame) {
      return fail("frame " + frameWord + " lies past frame " + std::to_string(kMaxScriptFrame) +
                  ", the last a script may name");
    }
    // After a command on frame 10, `+5` means 15 and `+0` means 10 again. As lastFrame starts at
    // 1, a script that opens with `+3` acts on frame 4.
    frame = relative ? lastFrame + frame : frame;
    // BeginFrame stops at the first command that is not due, so one out of order would hold up or
    // miss its frame.
    if (frame < lastFrame) return fail("frame " + std::to_string(frame) + " comes before frame " + std::to_string(lastFrame));
    ScriptCommand command{frame, {}, {}, number};
    if (!(words >> command.verb)) return fail("a frame number needs a command after it");
    auto verb = kVerbs.find(command.verb);
    if (verb == kVerbs.end()) return fail("unknown command `" + command.verb + "`");
    for (std::string word; words >> word;) command.args.push_back(word);
    if (command.args.size() != verb->second) {
      return fail("`" + command.verb + "` takes " + std::to_string(verb->second) + " argument(s)");
    }
    if (std::string problem = CheckArguments(command); !problem.empty()) return fail(problem);
    lastFrame = frame;
    result.commands.push_back(std::move(command));
  }
  return result;
}

ParsedScript LoadInputScript(const std::filesystem::path& file) {
  FileText read = ReadFileText(file, kMaxScriptFileBytes);
  if (!read.text) return {{}, file.string() + ": " + read.error};
  return ParseInputScript(*read.text, file.filename().string());
}

InputScriptPlayer::InputScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands)
    : engine_(engine), commands_(std::move(commands)) {}

void InputScriptPlayer::BeginFrame() {
  InputState& input = engine_.input();
  // Releases from the last frame's taps go first, so a button tapped on two frames in a row goes
  // up and then down again, giving two separate presses.
  for (const std::string& button : pendingReleases_) input.ReleaseButton(button);
  pendingReleases_.clear();
  uint64_t frame = engine_.clock().frame();
  while (next_ < commands_.size() && commands_[next_].frame <= frame) Run(commands_[next_++]);
}

void InputScriptPlayer::Render() {
  // Dumps wait until here so that they show the state after the frame's updates, whatever else the
  // script did on that frame.
  for (const ScriptCommand* dump : pendingDumps_) {
    if (!AppendDumpLine(dump->args[0], DumpLine(engine_, dumpSources_))) Refuse(*dump, "cannot write " + dump->args[0]);
  }
  pendingDumps_.clear();
}

void InputScriptPlayer::Run(const ScriptCommand& c) {
  InputState& input = engine_.input();
  // The conditional yields a temporary string in either case, and binding it to the reference
  // keeps it alive until the function returns.
  const std::string& a = c.args.empty() ? std::string() : c.args[0];
  if (c.verb == "press") return input.PressButton(a);
  if (c.verb == "release") return input.ReleaseButton(a);
  if (c.verb == "tap") {
    input.PressButton(a);
    pendingReleases_.push_back(a);
    return;
  }
  if (c.verb == "axis") return input.SetAxis(a, std::stof(c.args[1]));
  if (c.verb == "key") {
    // Both edges fall within one frame, unlike a tap, whose release waits for the next.
    input.PressKey(KeyFromName(a));
    input.ReleaseKey(KeyFromName(a));
    return;
  }
  if (c.verb == "keydown") return input.PressKey(KeyFromName(a));
  if (c.verb == "keyup") return input.ReleaseKey(KeyFromName(a));
  if (c.verb == "type") return input.TypeText(a);
  if (c.verb == "quit") return engine_.RequestQuit();
  if (c.verb == "dump") {
    // The pointer stays valid until Render because it refers to an element of commands_, not to a
    // local copy.
    pendingDumps_.push_back(&c);
    return;
  }
  if (c.verb == "touch" || c.verb == "lift") return RunFinger(c);

  // The verbs left over from here on all act on a widget found by its path.
  SceneObject* target = engine_.world().FindPath(a);
  if (!target) return Refuse(c, "there is no object at " + a);
  using ui::UiActionKind;
  std::vector<std::pair<UiActionKind, Vec2>> actions;
  if (c.verb == "click") actions = {{UiActionKind::Click, {}}};
  if (c.verb == "hold") actions = {{UiActionKind::Press, {}}};
  if (c.verb == "unhold") actions = {{UiActionKind::Release, {}}};
  if (c.verb == "drag") {
    // A drag always sends the begin before the move, even when an earlier command has already
    // started one on this area.
    actions = {{UiActionKind::BeginDrag, {}}, {UiActionKind::DragTo, {std::stof(c.args[1]), std::stof(c.args[2])}}};
  }
  if (c.verb == "enddrag") actions = {{UiActionKind::EndDrag, {}}, {UiActionKind::ResetKnob, {}}};
  // Letting go skips the covering check. Otherwise a button held on one frame and covered by a
  // dialog on the next could not be released by the script.
  const bool letsGo = c.verb == "unhold" || c.verb == "enddrag";
  if (std::string cover = letsGo ? std::string() : WhatCovers(*target); !cover.empty()) return Refuse(c, a + " " + cover);
  // The first action that fails ends the command, so a drag whose beginning is refused does not go
  // on to move anything, and the command counts as refused once.
  for (const auto& [kind, position] : actions) {
    const ui::UiActionResult result = ui::TakeUiAction(*target, kind, position);
    if (result == ui::UiActionResult::NoWidget) {
      return Refuse(c, a + " has no " + (c.verb == "drag" || c.verb == "enddrag" ? "drag area" : "button"));
    }
    if (result == ui::UiActionResult::Hidden) return Refuse(c, a + " is hidden or inactive");
    if (kind == ui::UiActionKind::DragTo) MoveKnobTo(*target, position);
  }
}

// A finger on the widget would land at its centre: whatever is drawn there on top takes the tap.
std::string InputScriptPlayer::WhatCovers(SceneObject& target) const {
  const ui::UiSystem* screen = dumpSources_.screen;
  // Without a screen nothing can be judged as covered. For a target that cannot be touched the
  // answer is empty as well, which leaves the refusal to the result of TakeUiAction.
  if (!screen || !ui::Touchable(target)) return {};
  const Vec2 centre = screen->PointIn(target, {0.5f, 0.5f});
  // Ads are asked before the widgets, and their close button counts as cover like the rest of
  // them.
  if (dumpSources_.ads && HitAdOverlays(dumpSources_.ads->Overlays(), centre) != AdTap::Missed) return "is under an ad";
  const ui::PointerTarget own = ui::TargetOf(&target);
  SceneObject* hit = screen->ObjectAt(centre);
  // Pointer targets are compared rather than objects, so a hit on a different object that resolves
  // to the same target still counts as reaching it.
  if (own.empty() || ui::TargetOf(hit) == own) return {};
  return "is covered: a tap there reaches " + (hit ? hit->path() : std::string("nothing"));
}

// A finger goes through the pointer's own path, as a device's would: whatever lies on top where it
// lands takes it.
void InputScriptPlayer::RunFinger(const ScriptCommand& c) {
  InputState& input = engine_.input();
  const int finger = std::stoi(c.args[0]);
  bool& down = fingersDown_[size_t(finger)];
  if (c.verb == "lift") {
    // Lifting a finger that is not down is refused, so the input state gets a release only for a
    // press made here.
    if (!down) return Refuse(c, "finger " + c.args[0] + " is not on the screen");
    input.ReleasePointer(finger);
    down = false;
    return;
  }
  const ui::UiSystem* screen = dumpSources_.screen;
  if (!screen) return Refuse(c, "there is no screen to touch");
  SceneObject* target = engine_.world().FindPath(c.args[1]);
  if (!target) return Refuse(c, "there is no object at " + c.args[1]);
  // The move comes before the press, so the finger goes down at the new point and not where it
  // last was. Two touches with finger 1 followed by a lift give one press, a second move and one
  // release. The refusals above come before any change, so a refused touch leaves the finger as it
  // was.
  input.MovePointer(screen->PointIn(*target, {std::stof(c.args[2]), std::stof(c.args[3])}), finger);
  if (!down) input.PressPointer(finger);
  down = true;
}

// The knob goes where the finger is, as it does under a real drag.
void InputScriptPlayer::MoveKnobTo(SceneObject& target, Vec2 normalised) const {
  ui::UiDragArea* area = target.Get<ui::UiDragArea>();
  const ui::UiSystem* screen = dumpSources_.screen;
  // Without a drag area or a screen the knob stays put, and the drag action itself has already
  // been taken.
  if (area && screen) ui::MoveKnob(*area, screen->PointIn(target, normalised), screen->windowSize());
}

void InputScriptPlayer::Refuse(const ScriptCommand& c, const std::string& why) {
  // A refusal does not stop the script: it is counted and logged, and the commands after it still
  // run.
  ++refused_;
  std::string command = c.verb;
  for (const std::string& arg : c.args) command += " " + arg;
  log::Warn("input script line " + std::to_string(c.line) + ", frame " + std::to_string(engine_.clock().frame()) +
            ": refused `" + command + "`: " + why);
}

}  // namespace platform::script
