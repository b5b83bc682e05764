#pragma once
// What happened in the current run, for the autoplay summary and the balance report: copies placed
// by the spawn groups, enemy cars met (set up during the run), bosses placed, items collected by
// the player's car, distinct obstacles that hurt it, hurdles it dropped, and what hurt it last.
#include "engine/base/ObjectId.h"

#include <cstdint>
#include <string>
#include <unordered_set>

namespace platform {
class SceneObject;
}

namespace Velkaro {

struct RunStats {
  int spawned = 0;
  int enemies = 0;
  int bosses = 0;
  int items = 0;
  int hurdles = 0;
  std::unordered_set<platform::ObjectId> obstaclesHit;
  /// The template name of what last took health from the player's car ("Rock", "EnemyCar"); empty: nothing yet.
  std::string lastHit;
  double startedAt = -1;  // clock seconds (scaled) when the run started; -1: not yet
  double endedAt = -1;    // clock seconds (scaled) when the player's car died; -1: still driving
  uint32_t seed = 0;      // the seed of the random numbers the run started on

  /// Notes that `source` (a copy of a template) has just hurt the player's car.
  void NoteHitOnPlayer(const platform::SceneObject& source);

  /// The counters of the run under way; the autoplay resets them before a run starts.
  static RunStats& Current();
  void Reset() { *this = RunStats(); }
};

}  // namespace Velkaro
