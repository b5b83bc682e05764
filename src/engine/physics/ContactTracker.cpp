/*
 * Finds what is new in a step by walking its sorted pairs beside those of the step before;
 * MakePair's fixed id order is what lets them match.
 */
#include "engine/physics/ContactTracker.h"

#include <algorithm>
#include <cassert>

namespace platform::physics {

ColliderPair MakePair(ColliderId first, ColliderId second) {
  assert(first != second);
  return first < second ? ColliderPair{first, second} : ColliderPair{second, first};
}

const std::vector<Contact>& ContactTracker::Advance(std::vector<ColliderPair>& overlapping) {
  std::sort(overlapping.begin(), overlapping.end());
  reports_.clear();
  auto before = previous_.begin();
  // With P and R before and P and Q now, Q is Entered and R leaves unreported.
  for (const ColliderPair& pair : overlapping) {
    while (before != previous_.end() && *before < pair) ++before;
    if (before == previous_.end() || *before != pair) reports_.push_back({pair.a, pair.b, ContactKind::Entered});
    reports_.push_back({pair.a, pair.b, ContactKind::Stayed});
  }
  previous_.assign(overlapping.begin(), overlapping.end());
  return reports_;
}

}  // namespace platform::physics
