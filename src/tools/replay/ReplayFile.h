#pragma once
// Replay files: a run's settings and every outside input by frame, enough to play the run again
// exactly. Text, one item per line; '#' starts a comment. The header comes first:
//
//   velkaro-replay 2            the file format; a file of another format is refused, except that
//                               format 1 plays while it holds no drag position and no pointer move:
//                               it was written before the touch pad's direction was mended
//   version 0.1.0               the game version that recorded it; another version is refused, as its
//                               game may play the same input differently
//   seed S | scene NAME | autoplay 0|1 | car K | seconds S | frames N     the run's settings
//   pref KEY VALUE              one per key: the preference store at the start of the run
//
// then the events in the order they happened, by frame F (the first frame is 1):
//
//   F dt SECONDS                the real seconds of frame F and of the frames after it, until the next dt
//   F screen W H                the interface's window size in pixels from frame F on
//   F press BUTTON | F release BUTTON | F axis AXIS VALUE | F keydown KEY | F keyup KEY
//   F pointer X Y [ID] | F pointerdown [ID] | F pointerup [ID] | F text CHARACTERS
//                               input events, as the input step of frame F applied them (from a device,
//                               an input script); X Y in window pixels from the top-left; ID the
//                               pointer, 1 to 10 a finger, none the mouse (as files before fingers)
//   F click PATH | F hold PATH | F unhold PATH
//   F begindrag PATH | F dragto PATH X Y | F enddrag PATH | F resetknob PATH
//                               outside actions on the button or the drag area of the object at PATH,
//                               taken at the start of frame F (an input script's); X Y normalised
//                               inside the area
//   F after ACTION PATH ..      an outside action taken after frame F ended, before the next began (the
//                               bot's); "0 after" is before the first frame
//   F seed S                    the game's random numbers reseeded with S at the end of frame F (a run
//                               started on a seed of its own, mid-recording)
//   F end DIGEST                the run's last frame and its world digest (hex); the last line
//
// Names, paths and values are escaped: a space, '%', '#' or a control character as %XX, an empty text as
// a lone "-" (and "-" itself as %2D). Numbers are written so that they read back exactly.
//
// A number outside its range is refused with the file and line (a shared file must not reach the car's
// pose or the clock with it): frames 1 to kMaxReplayFrames; `seconds` above 0 up to a day; `car` and
// `frames` -1 or more; `dt` 0 to kMaxReplayFrameSeconds; window sizes 0 to kMaxWindowPixels and pointer
// positions within kMaxWindowPixels of the window's corner either way; axis values -1 to 1; drag
// positions within ui::kMaxDragReach; pointer ids 0 to kPointerCount - 1.
#include "engine/base/Math.h"
#include "engine/input/InputState.h"
#include "engine/ui/UiActions.h"

#include <cstdint>
#include <filesystem>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace platform::replay {

/// The format this build writes and reads.
inline constexpr int kReplayFormat = 2;
/// The format before the touch pad's direction was mended: read only without pad drags (see above).
inline constexpr int kMirroredPadFormat = 1;
/// The last frame a replay may name: a day at 240 frames a second.
inline constexpr uint64_t kMaxReplayFrames = 24ull * 60 * 60 * 240;
/// The longest frame a replay may give, in seconds; the window itself never reports more than 0.1.
inline constexpr float kMaxReplayFrameSeconds = 1;
/// The largest window side, in pixels.
inline constexpr float kMaxWindowPixels = 65536;
/// A run's longest autoplay, in seconds of game time: a day.
inline constexpr float kMaxReplaySeconds = 24 * 60 * 60;

struct ReplaySettings {
  std::string version;  // the game's
  uint32_t seed = 1;
  std::string scene;  // empty: the game's first scene
  bool autoplay = false;
  int car = -1;                                            // autoplay: the shop index; -1: the stored choice
  float seconds = 60;                                      // autoplay: seconds of game time
  int frames = -1;                                         // -1: until the run ends by itself
  std::vector<std::pair<std::string, std::string>> prefs;  // key, value as text
};

struct ReplayEvent {
  enum class Type { FrameTime, Screen, Input, UiAction, Reseed };
  uint64_t frame = 1;
  Type type = Type::Input;
  InputEvent input;                                   ///< Input
  ui::UiActionKind action = ui::UiActionKind::Click;  ///< UiAction
  std::string path;                                   ///< UiAction: the target's object path
  bool afterFrame = false;                            ///< UiAction: taken after frame `frame` ended, not at its start
  Vec2 value{};  ///< FrameTime: x is seconds; Screen: pixels; UiAction: the drag position
  uint32_t seed = 0;  ///< Reseed
};

struct Replay {
  ReplaySettings settings;
  std::vector<ReplayEvent> events;  // in frame order
  uint64_t endFrame = 0;
  uint64_t digest = 0;
};

struct ParsedReplay {
  Replay replay;
  std::string error;  // "file:line: what"; empty when the file is good
};

/// Reads a replay made by the game version `gameVersion` (this build's).
ParsedReplay ParseReplay(std::string_view text, const std::string& fileName, std::string_view gameVersion);
ParsedReplay LoadReplay(const std::filesystem::path& file, std::string_view gameVersion);

/// The header lines of `settings`.
std::string ReplayHeaderText(const ReplaySettings& settings);
/// The line of one event, with its newline.
std::string ReplayEventLine(const ReplayEvent& event);
/// The closing line, with its newline.
std::string ReplayEndLine(uint64_t frame, uint64_t digest);
/// A digest as it is printed and stored: 16 hex digits.
std::string DigestText(uint64_t digest);

}  // namespace platform::replay
