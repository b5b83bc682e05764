#include "game/flow/RunStats.h"

#include "engine/core/SceneObject.h"

#include <string_view>

namespace Velkaro {

RunStats& RunStats::Current() {
  static RunStats stats;
  return stats;
}

// A copy is named "<template> copy"; the report wants the template, one word per cause.
void RunStats::NoteHitOnPlayer(const platform::SceneObject& source) {
  constexpr std::string_view kCopySuffix = " copy";
  std::string_view name = source.name();
  while (name.ends_with(kCopySuffix)) name.remove_suffix(kCopySuffix.size());
  lastHit.assign(name);
  for (char& c : lastHit) {
    if (c == ' ' || c == '=') c = '_';
  }
}

}  // namespace Velkaro
