// A replay file as the game reads it before playing it: header, settings, preferences and the events by
// frame. A file it accepts holds only finite numbers, frames in order and an end that is not far past
// the last event, and writing it again gives a file that reads back to the same text.
#include "tools/replay/ReplayFile.h"
#include "engine/base/Log.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

namespace {

using namespace platform::replay;
using velkaro_fuzz::Require;

constexpr std::string_view kVersion = "0.1.0";
constexpr uint64_t kMostFramesAfterTheLastEvent = 60 * 60 * 60;

bool Finite(platform::Vec2 v) { return std::isfinite(v.x) && std::isfinite(v.y); }

void CheckAccepted(const Replay& replay) {
  Require(std::isfinite(replay.settings.seconds) && replay.settings.seconds > 0, "the run lasts a finite time");
  uint64_t frame = 0;
  for (const ReplayEvent& e : replay.events) {
    Require(e.frame >= frame, "events come in frame order");
    frame = e.frame;
    Require(Finite(e.value) && Finite(e.input.position) && std::isfinite(e.input.value),
            "no event carries a NaN or an infinity");
    Require(e.input.value >= -1 && e.input.value <= 1, "an axis stays within -1..1");
  }
  Require(replay.endFrame >= frame, "the end is not before the last event");
  Require(replay.endFrame - frame <= kMostFramesAfterTheLastEvent, "the end is bounded by the events");
}

std::string Written(const Replay& replay) {
  std::string text = ReplayHeaderText(replay.settings);
  for (const ReplayEvent& e : replay.events) text += ReplayEventLine(e);
  return text + ReplayEndLine(replay.endFrame, replay.digest);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::log::SetConsole(false), true);
  (void)quiet;
  ParsedReplay parsed = ParseReplay(std::string_view(reinterpret_cast<const char*>(data), size), "fuzz", kVersion);
  if (!parsed.error.empty()) {
    Require(parsed.replay.events.empty() && parsed.replay.endFrame == 0, "a refused file plays nothing");
    return 0;
  }
  CheckAccepted(parsed.replay);
  std::string again = Written(parsed.replay);
  ParsedReplay reread = ParseReplay(again, "fuzz", kVersion);
  Require(reread.error.empty(), "what the game writes it reads back");
  Require(Written(reread.replay) == again, "a written replay reads back unchanged");
  return 0;
}
