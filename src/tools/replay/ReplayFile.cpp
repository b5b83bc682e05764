/*
 * Turns the text of a replay file into settings and events, and writes settings and events as that
 * same text. Reading uses one Parser per file: each line loses its comment, is split at whitespace
 * and goes to the handler for the current state, which moves from format line to header to events
 * to end. The first error stops the reading and empties the replay, so the result is either a
 * whole run or a message. The writing functions give header, event and end lines separately, and
 * their caller must join them in that order.
 */
#include "tools/replay/ReplayFile.h"

#include "engine/data/FileText.h"
#include "engine/core/SceneDirector.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <optional>
#include <sstream>

namespace platform::replay {
namespace {

constexpr std::string_view kMagic = "velkaro-replay";

// One table serves both directions, InputWord when writing and InputKindOf when reading, so a
// written word reads back as the same kind. A kind without an entry would be written with no verb
// at all.
constexpr std::array<std::pair<InputEventKind, std::string_view>, 9> kInputWords = {{
    {InputEventKind::ButtonPress, "press"},
    {InputEventKind::ButtonRelease, "release"},
    {InputEventKind::Axis, "axis"},
    {InputEventKind::KeyPress, "keydown"},
    {InputEventKind::KeyRelease, "keyup"},
    {InputEventKind::PointerMove, "pointer"},
    {InputEventKind::PointerPress, "pointerdown"},
    {InputEventKind::PointerRelease, "pointerup"},
    {InputEventKind::Text, "text"},
}};

std::string_view InputWord(InputEventKind kind) {
  for (const auto& [k, word] : kInputWords) {
    if (k == kind) return word;
  }
  return {};
}

std::optional<InputEventKind> InputKindOf(std::string_view word) {
  for (const auto& [kind, w] : kInputWords) {
    if (w == word) return kind;
  }
  return std::nullopt;
}

// The parser splits words at spaces, cuts a line at '#' and starts an escape at '%', so none of
// these may appear raw. As the parameter is unsigned, bytes of 0x80 and above fall outside the
// range and are escaped too.
bool Plain(unsigned char c) { return c > ' ' && c < 0x7f && c != '%' && c != '#'; }

std::string Escape(std::string_view text) {
  // An empty text would vanish when the line is split into words, so it needs a mark of its own,
  // which a real "-" must then avoid.
  if (text.empty()) return "-";
  if (text == "-") return "%2D";
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  for (unsigned char c : text) {
    if (Plain(c)) {
      out += char(c);
    } else {
      out += '%';
      // The high four bits choose the first digit and the low four the second: a space is 0x20, so
      // "a b" is written "a%20b".
      out += kHex[c >> 4];
      out += kHex[c & 15];
    }
  }
  return out;
}

std::optional<std::string> Unescape(std::string_view word) {
  if (word == "-") return std::string();
  std::string out;
  for (size_t i = 0; i < word.size(); ++i) {
    if (word[i] != '%') {
      out += word[i];
      continue;
    }
    unsigned value = 0;
    // Both digits must lie inside the word. In "a%2" the '%' is at index 1 and 1 + 2 reaches the
    // size 3, so it is refused before from_chars could read past the end.
    if (i + 2 >= word.size()) return std::nullopt;
    auto [ptr, ec] = std::from_chars(word.data() + i + 1, word.data() + i + 3, value, 16);
    // from_chars stops at the first character that is no hex digit: "%2G" gives 2 without an error
    // but ends one character early, which the pointer check catches.
    if (ec != std::errc() || ptr != word.data() + i + 3) return std::nullopt;
    out += char(value);
    // Skips the two digits; the loop's own step passes the '%'.
    i += 2;
  }
  return out;
}

std::string Number(float value) {
  char text[32];
  // Without a precision, to_chars gives the shortest text that reads back as the same float,
  // whatever the locale, so a replay loses nothing by being saved.
  auto [end, ec] = std::to_chars(text, text + sizeof text, value);
  return std::string(text, ec == std::errc() ? end : text);
}

// How long a replay may run on after its last event. A recording's end follows its last input closely;
// a far later end is a hand-edited file that would keep the player busy for ever.
constexpr uint64_t kMaxFramesAfterLastEvent = 60 * 60 * 60;

// A whole number, or a finite real one: NaN or infinity in a shared file would reach the car's pose.
template <class T>
bool ParseNumber(std::string_view text, T& out, int base = 10) {
  const char* end = text.data() + text.size();
  std::from_chars_result r;
  if constexpr (std::is_floating_point_v<T>) {
    r = std::from_chars(text.data(), end, out);
    // from_chars accepts words such as "nan" and "inf", so a successful parse does not yet prove
    // the number finite.
    if (!std::isfinite(out)) return false;
  } else {
    r = std::from_chars(text.data(), end, out, base);
  }
  // The whole word must be used up: "12x" yields 12 but stops at the 'x' and is refused. Overflow
  // is reported through `ec`, and a minus sign is an error for unsigned types such as the frame
  // number.
  return r.ec == std::errc() && r.ptr == end;
}

bool IsPointerEvent(InputEventKind kind) {
  return kind == InputEventKind::PointerMove || kind == InputEventKind::PointerPress ||
         kind == InputEventKind::PointerRelease;
}

std::string PairText(Vec2 v) { return Number(v.x) + " " + Number(v.y); }

bool Within(Vec2 v, float lo, float hi) { return v.x >= lo && v.x <= hi && v.y >= lo && v.y <= hi; }

// What is wrong where a parsed event's numbers leave their ranges; empty when they fit.
std::string OutOfRange(const ReplayEvent& e) {
  switch (e.type) {
    case ReplayEvent::Type::FrameTime:
      // Only the upper limit is tested here, because EventArgs has already refused a negative
      // frame time.
      if (e.value.x <= kMaxReplayFrameSeconds) return {};
      return "`dt " + Number(e.value.x) + "` is no frame time: 0 to " + Number(kMaxReplayFrameSeconds) + " seconds";
    case ReplayEvent::Type::Screen:
      if (Within(e.value, 0, kMaxWindowPixels)) return {};
      return "`screen " + PairText(e.value) + "` is no window size: 0 to " + Number(kMaxWindowPixels) +
             " pixels a side";
    case ReplayEvent::Type::Input:
      // The id is checked for moves, presses and releases alike; the position further down only
      // for a move, the one pointer event whose arguments include it.
      if (IsPointerEvent(e.input.kind) && (e.input.pointer < 0 || e.input.pointer >= kPointerCount)) {
        return "pointer " + std::to_string(e.input.pointer) + " is no pointer: 0 (the mouse) to " +
               std::to_string(kPointerCount - 1) + " (fingers)";
      }
      if (e.input.kind != InputEventKind::PointerMove || Within(e.input.position, -kMaxWindowPixels, kMaxWindowPixels))
        return {};
      return "`pointer " + PairText(e.input.position) + "` is off any screen: within " + Number(kMaxWindowPixels) +
             " pixels of the window's corner";
    case ReplayEvent::Type::Reseed: return {};
    case ReplayEvent::Type::UiAction:
      if (e.action != ui::UiActionKind::DragTo || Within(e.value, -ui::kMaxDragReach, ui::kMaxDragReach)) return {};
      return "`dragto " + PairText(e.value) + "` is beyond any screen: a drag position lies within " +
             Number(ui::kMaxDragReach) + " area sizes of its area (0 to 1 is inside)";
  }
  return {};
}

// Reads a file line by line: the format line, then the header, then the events, then the end.
class Parser {
public:
  // The file name is kept by reference and the version as a view, so both must outlive the parser.
  // ParseReplay keeps to this by using a temporary Parser within one call.
  Parser(const std::string& fileName, std::string_view gameVersion) : fileName_(fileName), gameVersion_(gameVersion) {}

  // Call it once per Parser: the result is moved out, and the state and line count are not reset.
  ParsedReplay Run(std::string_view text) {
    std::istringstream lines{std::string(text)};
    std::string line;
    while (result_.error.empty() && std::getline(lines, line)) {
      // Counted before comments and blank lines are dropped, so messages name the line as an
      // editor shows it.
      ++number_;
      // A '#' can end the line wherever it stands, because Escape writes one inside a value as
      // "%23".
      if (size_t hash = line.find('#'); hash != std::string::npos) line.resize(hash);
      std::istringstream in(line);
      std::vector<std::string> words;
      for (std::string w; in >> w;) words.push_back(w);
      if (!words.empty()) Line(words);
    }
    // A file of blank lines and comments never leaves the Format state; without this test it would
    // be reported as a recording cut short.
    if (result_.error.empty() && state_ == State::Format) {
      Fail(fileName_ + ": empty; a replay starts with `velkaro-replay`");
    }
    if (result_.error.empty() && state_ != State::Ended) {
      Fail(fileName_ + ": no `end` line: the recording was cut short before its run ended");
    }
    // Drops whatever was collected before the failure, so half a run cannot be played by mistake.
    if (!result_.error.empty()) result_.replay = {};
    return std::move(result_);
  }

private:
  enum class State { Format, Header, Events, Ended };

  void Fail(std::string what) {
    if (result_.error.empty()) result_.error = std::move(what);
  }
  void FailHere(const std::string& what) { Fail(fileName_ + ":" + std::to_string(number_) + ": " + what); }

  void Line(const std::vector<std::string>& w) {
    if (state_ == State::Format) return FormatLine(w);
    if (state_ == State::Ended) return FailHere("nothing may follow the `end` line");
    // A leading digit marks an event, as no header key starts with one. The first event accepted
    // by frame number ends the header, and from then on a line without a leading digit is refused.
    // `w[0][0]` exists because Run passes no empty list and extraction yields no empty word.
    if (std::isdigit(static_cast<unsigned char>(w[0][0]))) return EventLine(w);
    if (state_ == State::Events) return FailHere("`" + w[0] + "` belongs in the header, before the first event");
    HeaderLine(w);
  }

  void FormatLine(const std::vector<std::string>& w) {
    int format = 0;
    if (w.size() != 2 || w[0] != kMagic || !ParseNumber(w[1], format)) {
      return FailHere("not a replay file: it must start with `velkaro-replay " + std::to_string(kReplayFormat) + "`");
    }
    if (format != kReplayFormat && format != kMirroredPadFormat) {
      return Fail(fileName_ + ": made in replay format " + w[1] + "; this build plays format " +
                  std::to_string(kReplayFormat) + " only: record the run again with this build");
    }
    // Format 1 is let in here and judged event by event in EventLine, since only some events make
    // such a file unplayable.
    mirroredPad_ = format == kMirroredPadFormat;
    state_ = State::Header;
  }

  void HeaderLine(const std::vector<std::string>& w) {
    ReplaySettings& s = result_.replay.settings;
    const std::string& key = w[0];
    // `pref` carries a key and a value, the other keys one value. Checking the count here lets the
    // branches below index `w[1]`, and `w[2]` for `pref`, without further tests.
    size_t wanted = key == "pref" ? 3 : 2;
    if (w.size() != wanted) return FailHere("`" + key + "` takes " + std::to_string(wanted - 1) + " value(s)");
    bool ok = true;
    std::string range;  // what a number of the key may be
    if (key == "version") {
      ok = Text(w[1], s.version);
      if (ok && s.version != gameVersion_) {
        return Fail(fileName_ + ": recorded by version " + s.version + " of the game; this is version " +
                    std::string(gameVersion_) +
                    ", which may play it differently: record the run again with this build");
      }
      // Lets EventLine refuse a file whose version was never compared.
      sawVersion_ = true;
    } else if (key == "seed") {
      ok = ParseNumber(w[1], s.seed);
    } else if (key == "scene") {
      ok = Text(w[1], s.scene);
    } else if (key == "autoplay") {
      ok = w[1] == "0" || w[1] == "1";
      s.autoplay = w[1] == "1";
    } else if (key == "car") {
      ok = ParseNumber(w[1], s.car) && s.car >= -1;
      range = "a shop index, or -1";
    } else if (key == "seconds") {
      ok = ParseNumber(w[1], s.seconds) && s.seconds > 0 && s.seconds <= kMaxReplaySeconds;
      range = "above 0 up to " + Number(kMaxReplaySeconds);
    } else if (key == "frames") {
      // The lower bound is tested first; max then turns -1 into 0, as casting -1 to unsigned would
      // give a huge number and fail the upper limit.
      ok = ParseNumber(w[1], s.frames) && s.frames >= -1 && uint64_t(std::max(s.frames, 0)) <= kMaxReplayFrames;
      range = "-1 to " + std::to_string(kMaxReplayFrames);
    } else if (key == "pref") {
      std::string name, value;
      ok = Text(w[1], name) && Text(w[2], value);
      // A bad escape still appends an entry, but `ok` is then false and Run discards the whole
      // replay. A key given twice yields two entries in file order.
      s.prefs.emplace_back(std::move(name), std::move(value));
    } else {
      return FailHere("unknown header line `" + key + "`");
    }
    if (!ok) FailHere("bad value for `" + key + "`" + (range.empty() ? "" : ": " + range));
  }

  void EventLine(const std::vector<std::string>& w) {
    if (!sawVersion_) return FailHere("the header has no `version` line");
    ReplayEvent e;
    // This must be known before the frame is checked, because frame 0 is valid only with it: "0
    // after click PATH" passes this check and "0 click PATH" does not.
    e.afterFrame = w.size() >= 2 && w[1] == "after";
    if (!ParseNumber(w[0], e.frame) || (e.frame == 0 && !e.afterFrame)) return FailHere("a frame number is 1 or more");
    if (e.frame > kMaxReplayFrames) {
      return FailHere("frame " + w[0] + " lies past frame " + std::to_string(kMaxReplayFrames) +
                      ", the last a replay may name");
    }
    // Equal frames pass, since one frame may hold several events; only a step backwards is
    // refused.
    if (e.frame < lastFrame_) {
      return FailHere("frame " + std::to_string(e.frame) + " comes after frame " + std::to_string(lastFrame_));
    }
    lastFrame_ = e.frame;
    state_ = State::Events;
    size_t at = e.afterFrame ? 2 : 1;
    if (w.size() <= at) return FailHere("a frame number needs an event after it");
    const std::string& verb = w[at];
    std::vector<std::string> args(w.begin() + at + 1, w.end());
    if (verb == "end" && !e.afterFrame) return EndLine(e.frame, args);
    // Three outcomes: empty for an unknown verb, false for a known verb with unfit arguments, true
    // for a filled event. The first two get different messages. After `after` only outside actions
    // are tried, so a frame time or an input event cannot follow it.
    std::optional<bool> ok;
    if (ui::UiActionFromName(verb)) {
      ok = ActionArgs(verb, args, e);
    } else if (!e.afterFrame) {
      ok = EventArgs(verb, args, e);
    }
    if (!ok) return FailHere(std::string(e.afterFrame ? "unknown outside action `" : "unknown event `") + verb + "`");
    if (!*ok) return FailHere("bad arguments for `" + verb + "`");
    // Ranges come after the arguments have parsed, because OutOfRange reads the fields they
    // filled.
    if (std::string range = OutOfRange(e); !range.empty()) return FailHere(range);
    if (mirroredPad_ && MayDragThePad(e)) {
      return FailHere("`" + verb + "` in replay format " + std::to_string(kMirroredPadFormat) +
                      ", recorded before the touch pad's direction was mended, would steer the other way: record "
                      "the run again with this build");
    }
    // Moves only for accepted events, unlike lastFrame_, which also takes the frame of the `end`
    // line. Measured from lastFrame_, the gap tested in EndLine would always be 0.
    lastEventFrame_ = e.frame;
    result_.replay.events.push_back(std::move(e));
  }

  // A drag position, or a pointer that may be dragging the pad: what a format-1 file plays mirrored.
  static bool MayDragThePad(const ReplayEvent& e) {
    if (e.type == ReplayEvent::Type::UiAction) return e.action == ui::UiActionKind::DragTo;
    return e.type == ReplayEvent::Type::Input && e.input.kind == InputEventKind::PointerMove;
  }

  // Fills `e` from an outside action's arguments; false when they do not fit.
  static bool ActionArgs(const std::string& verb, const std::vector<std::string>& args, ReplayEvent& e) {
    e.type = ReplayEvent::Type::UiAction;
    e.action = *ui::UiActionFromName(verb);
    size_t count = e.action == ui::UiActionKind::DragTo ? 3 : 1;
    // The count is tested first, as args[0] may not exist; for a drag, Pair then reads the two
    // words after the path.
    return args.size() == count && Text(args[0], e.path) && (count == 1 || Pair(args, 1, e.value));
  }

  // Fills `e` from the arguments of a frame time, a window size or an input event; nullopt for another verb.
  static std::optional<bool> EventArgs(const std::string& verb, const std::vector<std::string>& args, ReplayEvent& e) {
    if (verb == "dt") {
      e.type = ReplayEvent::Type::FrameTime;
      return args.size() == 1 && ParseNumber(args[0], e.value.x) && e.value.x >= 0;
    }
    if (verb == "screen") {
      e.type = ReplayEvent::Type::Screen;
      return Pair(args, 0, e.value);
    }
    // The header has a `seed` key too, and the leading frame number tells them apart: "seed 7" is
    // the run's own seed, "40 seed 7" a reseed at frame 40.
    if (verb == "seed") {
      e.type = ReplayEvent::Type::Reseed;
      return args.size() == 1 && ParseNumber(args[0], e.seed);
    }
    std::optional<InputEventKind> kind = InputKindOf(verb);
    if (!kind) return std::nullopt;
    e.type = ReplayEvent::Type::Input;
    e.input.kind = *kind;
    return InputArgs(args, e.input);
  }

  void EndLine(uint64_t frame, const std::vector<std::string>& args) {
    // Base 16 matches what DigestText writes. Leading zeros are fine, but a "0x" prefix is refused
    // because parsing stops at the 'x'.
    if (args.size() != 1 || !ParseNumber(args[0], result_.replay.digest, 16)) {
      return FailHere("`end` takes the run's digest in hex");
    }
    // The allowance is 60 * 60 * 60 = 216000 frames, so with the last event at frame 100 the end
    // may be frame 216100 at the latest. Without events it counts from 0. The subtraction below
    // cannot wrap, since this branch needs the larger frame.
    if (frame > lastEventFrame_ + kMaxFramesAfterLastEvent) {
      return FailHere("the end comes " + std::to_string(frame - lastEventFrame_) +
                      " frames after the last event; a recording ends within " +
                      std::to_string(kMaxFramesAfterLastEvent));
    }
    result_.replay.endFrame = frame;
    state_ = State::Ended;
  }

  static bool InputArgs(const std::vector<std::string>& args, InputEvent& e) {
    switch (e.kind) {
      case InputEventKind::ButtonPress:
      case InputEventKind::ButtonRelease: return args.size() == 1 && Text(args[0], e.name);
      case InputEventKind::Axis:
        return args.size() == 2 && Text(args[0], e.name) && ParseNumber(args[1], e.value) && e.value >= -1 &&
               e.value <= 1;
      case InputEventKind::KeyPress:
      case InputEventKind::KeyRelease:
        // A wrong word count is folded into Key::Unknown, so one test refuses it along with an
        // unrecognised name.
        e.key = args.size() == 1 ? KeyFromName(args[0]) : Key::Unknown;
        return e.key != Key::Unknown;
      case InputEventKind::PointerMove:
        // Two coordinates are required; PointerId then takes either nothing or one id at index 2,
        // and refuses a fourth word.
        return args.size() >= 2 && ParseNumber(args[0], e.position.x) && ParseNumber(args[1], e.position.y) &&
               PointerId(args, 2, e);
      case InputEventKind::PointerPress:
      case InputEventKind::PointerRelease: return PointerId(args, 0, e);
      case InputEventKind::Text:
        // The word "-" decodes to an empty text, which would type nothing, so it is refused here.
        // The length limit applies to the decoded bytes, not to the longer escaped word.
        return args.size() == 1 && Text(args[0], e.name) && !e.name.empty() && e.name.size() <= kMaxTypedBytes;
    }
    return false;
  }

  // The optional last word of a pointer event: which pointer; none is the mouse's (older files).
  static bool PointerId(const std::vector<std::string>& args, size_t at, InputEvent& e) {
    if (args.size() == at) return true;
    return args.size() == at + 1 && ParseNumber(args[at], e.pointer);
  }

  static bool Pair(const std::vector<std::string>& args, size_t at, Vec2& out) {
    // The count is exact, including the words before `at`: `screen` passes 0 and needs two words,
    // a drag passes 1 and needs three with its path.
    return args.size() == at + 2 && ParseNumber(args[at], out.x) && ParseNumber(args[at + 1], out.y);
  }

  static bool Text(const std::string& word, std::string& out) {
    std::optional<std::string> text = Unescape(word);
    // `out` is written only when the word decodes; a bad escape leaves it as it was.
    if (text) out = std::move(*text);
    return text.has_value();
  }

  const std::string& fileName_;
  std::string_view gameVersion_;
  ParsedReplay result_;
  State state_ = State::Format;
  int number_ = 0;
  uint64_t lastFrame_ = 0;
  uint64_t lastEventFrame_ = 0;
  bool sawVersion_ = false;
  bool mirroredPad_ = false;  // a format-1 file
};

// The mouse's events are written as before there were fingers, so such files stay as they were.
std::string PointerIdText(const InputEvent& e) {
  return e.pointer == kMousePointer ? std::string() : " " + std::to_string(e.pointer);
}

// The counterpart of Parser::InputArgs: the words must come in the order read there, so change
// both together. Each argument brings its own leading space, and a mouse press or release
// therefore adds nothing after its verb.
std::string InputEventArgs(const InputEvent& e) {
  switch (e.kind) {
    case InputEventKind::ButtonPress:
    case InputEventKind::ButtonRelease: return " " + Escape(e.name);
    case InputEventKind::Axis: return " " + Escape(e.name) + " " + Number(e.value);
    case InputEventKind::KeyPress:
    case InputEventKind::KeyRelease: return " " + std::string(KeyName(e.key));
    case InputEventKind::PointerMove: return " " + Number(e.position.x) + " " + Number(e.position.y) + PointerIdText(e);
    case InputEventKind::PointerPress:
    case InputEventKind::PointerRelease: return PointerIdText(e);
    case InputEventKind::Text: return " " + Escape(e.name);
  }
  return {};
}

}  // namespace

ParsedReplay ParseReplay(std::string_view text, const std::string& fileName, std::string_view gameVersion) {
  return Parser(fileName, gameVersion).Run(text);
}

ParsedReplay LoadReplay(const std::filesystem::path& file, std::string_view gameVersion) {
  FileText read = ReadFileText(file, kMaxScriptFileBytes);
  // A file that cannot be read gives an empty replay and a message, the same shape as a parse
  // error, so callers test `error` alone.
  if (!read.text) return {{}, file.string() + ": " + read.error};
  return ParseReplay(*read.text, file.string(), gameVersion);
}

// The parser needs the format line first and `version` before any event; the order of the other
// keys is free. Texts go through Escape so that each stays one word and the word counts in
// HeaderLine hold.
std::string ReplayHeaderText(const ReplaySettings& s) {
  std::string text = std::string(kMagic) + " " + std::to_string(kReplayFormat) + "\n";
  text += "version " + Escape(s.version) + "\n";
  text += "seed " + std::to_string(s.seed) + "\n";
  text += "scene " + Escape(s.scene) + "\n";
  text += std::string("autoplay ") + (s.autoplay ? "1" : "0") + "\n";
  text += "car " + std::to_string(s.car) + "\n";
  text += "seconds " + Number(s.seconds) + "\n";
  text += "frames " + std::to_string(s.frames) + "\n";
  for (const auto& [key, value] : s.prefs) text += "pref " + Escape(key) + " " + Escape(value) + "\n";
  return text;
}

std::string ReplayEventLine(const ReplayEvent& e) {
  std::string line = std::to_string(e.frame) + " ";
  switch (e.type) {
    case ReplayEvent::Type::FrameTime: line += "dt " + Number(e.value.x); break;
    case ReplayEvent::Type::Screen: line += "screen " + Number(e.value.x) + " " + Number(e.value.y); break;
    case ReplayEvent::Type::Input: line += std::string(InputWord(e.input.kind)) + InputEventArgs(e.input); break;
    case ReplayEvent::Type::Reseed: line += "seed " + std::to_string(e.seed); break;
    case ReplayEvent::Type::UiAction:
      // Written for outside actions only, as the parser refuses `after` before any other verb.
      if (e.afterFrame) line += "after ";
      line += std::string(ui::UiActionName(e.action)) + " " + Escape(e.path);
      if (e.action == ui::UiActionKind::DragTo) line += " " + Number(e.value.x) + " " + Number(e.value.y);
      break;
  }
  return line + "\n";
}

std::string ReplayEndLine(uint64_t frame, uint64_t digest) {
  return std::to_string(frame) + " end " + DigestText(digest) + "\n";
}

std::string DigestText(uint64_t digest) {
  // Sixteen digits and the terminating zero. Padding gives each digest the same width: 255 is
  // written as "00000000000000ff". The cast makes the argument match %llx whatever type uint64_t
  // is.
  char text[17];
  std::snprintf(text, sizeof text, "%016llx", static_cast<unsigned long long>(digest));
  return text;
}

}  // namespace platform::replay
