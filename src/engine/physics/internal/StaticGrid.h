#pragma once
// The bounding boxes of colliders that stay put (scenery: items, obstacles, the level's colliders) in a uniform
// grid, kept as they are added, moved now and then, and removed: each box is listed in every cell it overlaps.
// A ray visits only the cells it crosses, so a short ray costs a few cells however many boxes there are, and a
// cell's boxes sit side by side in memory; an overlap query reads the cells of its box. Boxes spanning many
// cells, or lying where cell numbers run out, are kept in a list that every query visits. Internal to the physics
// folder. Casts and changes are for the main thread; overlap queries only read and may run on any threads
// between changes.
#include <algorithm>
#include <array>
#include <cmath>
#include <cstdint>
#include <utility>
#include <vector>

#include <LinearMath/btVector3.h>

#include "CellTable.h"

namespace platform::physics {

class StaticGrid {
public:
  /// `cellSize` in units.
  explicit StaticGrid(float cellSize);

  /// Lists box `id` (a small number the caller owns, e.g. a slot) from `min` to `max`; `id` must not be listed.
  void Insert(std::uint32_t id, const btVector3& min, const btVector3& max);
  /// Moves listed box `id` to its new bounds.
  void Update(std::uint32_t id, const btVector3& min, const btVector3& max);
  /// Unlists box `id`; nothing for an unlisted one.
  void Remove(std::uint32_t id);

  /// Calls `visit(id)` once for every box that the segment from `from` along the unit `direction`, `length` units
  /// long, passes through (or touches), in no set order. `visit` returns how far along the segment a box still
  /// matters (the nearest hit so far, say): boxes the segment enters beyond that are passed over, and the walk
  /// stops there. A non-finite `from`, `direction` or `length` visits nothing.
  template <typename Visit>
  void Cast(const btVector3& from, const btVector3& direction, float length, Visit&& visit);

  /// Calls `visit(id)` once for every box that overlaps (or touches) the box from `min` to `max`, in an order
  /// fixed by the boxes alone.
  template <typename Visit>
  void ForEachOverlapping(const btVector3& min, const btVector3& max, Visit&& visit) const;

  /// A listed box.
  struct Entry {
    std::uint32_t id;
    float min[3];
    float max[3];
  };

private:
  struct Cells {
    int lo[3];
    int hi[3];
  };
  struct Placement {
    bool listed = false;
    bool large = false;  // in `large_` instead of cells
    Cells cells{};
    std::uint32_t seen = 0;  // the last cast that visited it
    // The cells that list the box, while it is in at most four of them (else none): a move within its
    // cells then rewrites them without looking them up. Renewed whenever the table moves its cells.
    std::array<std::vector<Entry>*, 4> held{};
    int heldCount = 0;
  };

  static bool Finite(const btVector3& v) {
    return std::isfinite(v.x()) && std::isfinite(v.y()) && std::isfinite(v.z());
  }
  static Entry MakeEntry(std::uint32_t id, const btVector3& min, const btVector3& max);
  /// Where the segment runs through the entry's box (the slab test), its ends included; false when nowhere.
  /// Inline, since every cast runs it on every box of the cells it crosses.
  static bool Span(const Entry& box, const btVector3& from, const btVector3& inverse, float length, float& enter,
                   float& leave) {
    enter = 0;
    leave = length;
    for (int axis = 0; axis < 3; ++axis) {
      float near = (box.min[axis] - from[axis]) * inverse[axis];
      float far = (box.max[axis] - from[axis]) * inverse[axis];
      if (near > far) std::swap(near, far);
      enter = std::max(enter, near);
      leave = std::min(leave, far);
      if (enter > leave) return false;
    }
    return true;
  }
  static bool Crosses(const Entry& entry, const btVector3& from, const btVector3& inverse, float length) {
    float enter = 0, leave = 0;
    return Span(entry, from, inverse, length, enter, leave);
  }
  bool CellsOf(const btVector3& min, const btVector3& max, Cells& cells) const;
  int CellNumber(float coordinate) const { return static_cast<int>(std::floor(coordinate / cellSize_)); }
  /// The cells of the box from `min` to `max` that hold boxes, false when none may.
  bool ListedCellsOf(const btVector3& min, const btVector3& max, Cells& cells) const;
  static bool Overlap(const Entry& entry, const btVector3& min, const btVector3& max) {
    for (int axis = 0; axis < 3; ++axis)
      if (entry.min[axis] > max[axis] || entry.max[axis] < min[axis]) return false;
    return true;
  }
  static std::uint64_t Key(int x, int y, int z);
  void Place(std::uint32_t id, const Entry& entry);
  std::vector<Entry>& CellAt(std::uint64_t key);
  void Hold(Placement& placement);
  void Unplace(std::uint32_t id);
  /// Clips the segment to the listed boxes' bounds; false when it misses them.
  bool Clip(const btVector3& from, const btVector3& inverse, float length, float& enter, float& leave) const;

  float cellSize_;
  CellTable<std::vector<Entry>> cells_;
  std::vector<Entry> large_;
  std::vector<Placement> placements_;  // by id
  btVector3 boundsMin_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};  // of the boxes in cells; only grows
  btVector3 boundsMax_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  std::uint32_t casts_ = 0;
};

template <typename Visit>
void StaticGrid::Cast(const btVector3& from, const btVector3& direction, float length, Visit&& visit) {
  // NaN cell numbers would be undefined and a NaN step would never reach the end of the walk.
  if (!std::isfinite(length) || !Finite(from) || !Finite(direction)) return;
  if (++casts_ == 0) {
    for (Placement& placement : placements_) placement.seen = 0;
    casts_ = 1;
  }
  btVector3 inverse;
  for (int axis = 0; axis < 3; ++axis)
    inverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
  float reach = length;
  // The box itself first: it sits in the cell's own memory, its placement elsewhere.
  auto offer = [&](const Entry& entry) {
    if (!Crosses(entry, from, inverse, reach)) return;
    Placement& placement = placements_[entry.id];
    if (placement.seen == casts_) return;
    placement.seen = casts_;
    reach = std::min(reach, static_cast<float>(visit(entry.id)));
  };
  for (const Entry& entry : large_) offer(entry);
  float t = 0, end = 0;
  if (cells_.empty() || !Clip(from, inverse, length, t, end)) return;
  // Cell by cell along the ray, stepping across whichever cell wall comes first.
  int cell[3], step[3];
  float next[3], delta[3];
  const btVector3 start = from + direction * t;
  for (int axis = 0; axis < 3; ++axis) {
    cell[axis] = static_cast<int>(std::floor(start[axis] / cellSize_));
    step[axis] = direction[axis] > 0 ? 1 : direction[axis] < 0 ? -1 : 0;
    if (step[axis] == 0) {
      next[axis] = delta[axis] = BT_LARGE_FLOAT;
      continue;
    }
    const float wall = static_cast<float>(cell[axis] + (step[axis] > 0 ? 1 : 0)) * cellSize_;
    next[axis] = (wall - from[axis]) * inverse[axis];
    delta[axis] = cellSize_ * std::abs(inverse[axis]);
  }
  for (;;) {
    if (const std::vector<Entry>* found = cells_.Find(Key(cell[0], cell[1], cell[2])))
      for (const Entry& entry : *found) offer(entry);
    const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    if (next[axis] > std::min(end, reach)) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
  }
}

template <typename Visit>
void StaticGrid::ForEachOverlapping(const btVector3& min, const btVector3& max, Visit&& visit) const {
  for (const Entry& entry : large_)
    if (Overlap(entry, min, max)) visit(entry.id);
  Cells query;
  if (!ListedCellsOf(min, max, query)) return;
  for (int x = query.lo[0]; x <= query.hi[0]; ++x)
    for (int y = query.lo[1]; y <= query.hi[1]; ++y)
      for (int z = query.lo[2]; z <= query.hi[2]; ++z) {
        const std::vector<Entry>* cell = cells_.Find(Key(x, y, z));
        if (!cell) continue;
        const int at[3] = {x, y, z};
        for (const Entry& entry : *cell) {
          if (!Overlap(entry, min, max)) continue;
          // A box in several cells is reported from the first cell that both it and the query cover.
          bool first = true;
          for (int axis = 0; axis < 3 && first; ++axis)
            first = std::max(CellNumber(entry.min[axis]), query.lo[axis]) == at[axis];
          if (first) visit(entry.id);
        }
      }
}

}  // namespace platform::physics
