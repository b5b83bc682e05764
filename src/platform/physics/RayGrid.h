#pragma once
// Bounding boxes in a uniform grid, for ray casts and box queries: each box is listed in every cell it overlaps,
// and a ray or a query box visits only the cells it crosses, so a short ray or a small box costs a few cells
// however many boxes there are, and a cell's boxes sit side by side in memory. Boxes spanning many cells, or lying where cell numbers run out, are kept in a list that
// every ray visits. Internal to the physics folder; main thread only.
#include <cmath>
#include <cstdint>
#include <unordered_map>
#include <vector>

#include <LinearMath/btVector3.h>

namespace platform::physics {

class RayGrid {
public:
  /// `cellSize` in units.
  explicit RayGrid(float cellSize);

  /// Lists box `id` (a small number the caller owns, e.g. a slot) from `min` to `max`; `id` must not be listed.
  void Insert(std::uint32_t id, const btVector3& min, const btVector3& max);
  /// Moves listed box `id` to its new bounds.
  void Update(std::uint32_t id, const btVector3& min, const btVector3& max);
  /// Unlists box `id`; nothing for an unlisted one.
  void Remove(std::uint32_t id);

  /// Calls `visit(id)` once for every box that the segment from `from` along the unit `direction`, `length` units
  /// long, passes through (or touches), in no set order.
  template <typename Visit>
  void Cast(const btVector3& from, const btVector3& direction, float length, Visit&& visit);

  /// Calls `visit(id)` once for every box that overlaps (or touches) the box from `min` to `max`, in no set order.
  template <typename Visit>
  void Overlap(const btVector3& min, const btVector3& max, Visit&& visit);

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
    std::uint32_t seen = 0;  // the last cast or query that visited it
  };

  static Entry MakeEntry(std::uint32_t id, const btVector3& min, const btVector3& max);
  static bool Crosses(const Entry& entry, const btVector3& from, const btVector3& inverse, float length);
  static bool Touch(const Entry& a, const Entry& b);
  /// A fresh mark for the boxes that one cast or query visits.
  std::uint32_t NextVisit();
  bool CellsOf(const btVector3& min, const btVector3& max, Cells& cells) const;
  static std::uint64_t Key(int x, int y, int z);
  void Place(std::uint32_t id, const Entry& entry);
  std::vector<Entry>& CellAt(std::uint64_t key);
  void Unplace(std::uint32_t id);
  /// Clips the segment to the listed boxes' bounds; false when it misses them.
  bool Clip(const btVector3& from, const btVector3& inverse, float length, float& enter, float& leave) const;

  float cellSize_;
  using CellMap = std::unordered_map<std::uint64_t, std::vector<Entry>>;
  CellMap cells_;
  // A few emptied cells kept whole for the next new cell, so boxes moving from cell to cell do not allocate.
  std::vector<CellMap::node_type> spareCells_;
  std::vector<Entry> large_;
  std::vector<Placement> placements_;  // by id
  btVector3 boundsMin_{BT_LARGE_FLOAT, BT_LARGE_FLOAT, BT_LARGE_FLOAT};  // of the boxes in cells; only grows
  btVector3 boundsMax_{-BT_LARGE_FLOAT, -BT_LARGE_FLOAT, -BT_LARGE_FLOAT};
  std::uint32_t visits_ = 0;
};

template <typename Visit>
void RayGrid::Cast(const btVector3& from, const btVector3& direction, float length, Visit&& visit) {
  const std::uint32_t mark = NextVisit();
  btVector3 inverse;
  for (int axis = 0; axis < 3; ++axis)
    inverse[axis] = direction[axis] == 0 ? btScalar(BT_LARGE_FLOAT) : 1 / direction[axis];
  auto offer = [&](const Entry& entry) {
    Placement& placement = placements_[entry.id];
    if (placement.seen == mark || !Crosses(entry, from, inverse, length)) return;
    placement.seen = mark;
    visit(entry.id);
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
    if (auto found = cells_.find(Key(cell[0], cell[1], cell[2])); found != cells_.end())
      for (const Entry& entry : found->second) offer(entry);
    const int axis = next[0] < next[1] ? (next[0] < next[2] ? 0 : 2) : (next[1] < next[2] ? 1 : 2);
    if (next[axis] > end) return;
    cell[axis] += step[axis];
    next[axis] += delta[axis];
  }
}

template <typename Visit>
void RayGrid::Overlap(const btVector3& min, const btVector3& max, Visit&& visit) {
  const std::uint32_t mark = NextVisit();
  const Entry box = MakeEntry(0, min, max);
  auto offer = [&](const Entry& entry) {
    Placement& placement = placements_[entry.id];
    if (placement.seen == mark || !Touch(entry, box)) return;
    placement.seen = mark;
    visit(entry.id);
  };
  for (const Entry& entry : large_) offer(entry);
  btVector3 lo = min, hi = max;
  lo.setMax(boundsMin_);
  hi.setMin(boundsMax_);
  if (cells_.empty() || lo.x() > hi.x() || lo.y() > hi.y() || lo.z() > hi.z()) return;
  Cells range;
  double count = 1;
  for (int axis = 0; axis < 3; ++axis) {
    range.lo[axis] = static_cast<int>(std::floor(lo[axis] / cellSize_));
    range.hi[axis] = static_cast<int>(std::floor(hi[axis] / cellSize_));
    count *= range.hi[axis] - range.lo[axis] + 1;
  }
  // A box over more cells than the grid holds is cheaper to test against every held cell.
  if (count > static_cast<double>(cells_.size())) {
    for (const auto& cell : cells_)
      for (const Entry& entry : cell.second) offer(entry);
    return;
  }
  for (int x = range.lo[0]; x <= range.hi[0]; ++x)
    for (int y = range.lo[1]; y <= range.hi[1]; ++y)
      for (int z = range.lo[2]; z <= range.hi[2]; ++z)
        if (auto found = cells_.find(Key(x, y, z)); found != cells_.end())
          for (const Entry& entry : found->second) offer(entry);
}

}  // namespace platform::physics
