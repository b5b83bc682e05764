#pragma once
// What happened in the current run, for the autoplay summary and the balance report: copies placed
// by the spawn groups, enemy cars met (set up during the run), bosses placed, items collected by
// the player's car, distinct obstacles that hurt it, and hurdles it dropped.
#include "engine/base/ObjectId.h"

#include <unordered_set>

namespace Velkaro {

struct RunStats {
  int spawned = 0;
  int enemies = 0;
  int bosses = 0;
  int items = 0;
  int hurdles = 0;
  std::unordered_set<platform::ObjectId> obstaclesHit;

  /// The counters of the run under way; the autoplay resets them before a run starts.
  static RunStats& Current();
  void Reset() { *this = RunStats(); }
};

}  // namespace Velkaro
