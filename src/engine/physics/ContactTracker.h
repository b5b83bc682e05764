#pragma once
// Turns the set of pairs that overlap in a step into entry and stay reports. A pair stays in the set while it
// overlaps; one step without the overlap drops it, and the next overlap is a new entry.
#include <cstddef>
#include <vector>

#include "engine/physics/ColliderId.h"

namespace platform::physics {

/// Two colliders, `a` the smaller id.
struct ColliderPair {
  ColliderId a;
  ColliderId b;
  friend auto operator<=>(const ColliderPair&, const ColliderPair&) = default;
};

/// Orders two different ids into a pair.
ColliderPair MakePair(ColliderId first, ColliderId second);

enum class ContactKind {
  Entered,  // the first step of an overlap
  Stayed,   // every step of an overlap, the first included
};

/// One report of a step: the colliders `a` < `b` and what happened to their overlap.
struct Contact {
  ColliderId a;
  ColliderId b;
  ContactKind kind = ContactKind::Stayed;
  friend bool operator==(const Contact&, const Contact&) = default;
};

class ContactTracker {
public:
  /// Takes this step's overlapping pairs (any order, each once; the vector is sorted in place) and returns the
  /// step's reports sorted by pair, an entry before the stay of the same pair. Valid until the next call.
  const std::vector<Contact>& Advance(std::vector<ColliderPair>& overlapping);
  /// Number of pairs overlapping after the last step.
  std::size_t OverlapCount() const { return previous_.size(); }

private:
  std::vector<ColliderPair> previous_;  // sorted
  std::vector<Contact> reports_;
};

}  // namespace platform::physics
