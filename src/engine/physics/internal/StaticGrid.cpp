/*
 * Keeps boxes in a sparse three-dimensional grid so that queries look only at cells near them. A
 * copy of each box's entry goes into every cell it covers, while a box over too many cells, or out
 * of range, goes into one list instead. Placements, indexed by id, remember where a box went so
 * that Update and Remove can find its copies. Small placements also hold pointers to their cells,
 * which must be renewed whenever the cell table moves them.
 */
#include "StaticGrid.h"

#include <algorithm>

namespace platform::physics {
namespace {

// A box over more cells than this goes to the list that every ray visits.
constexpr long kMaxCellsPerBox = 64;
// Cell numbers along an axis fit in 21 bits of a key.
constexpr int kCellLimit = 1 << 20;

}  // namespace

StaticGrid::StaticGrid(float cellSize) : cellSize_(cellSize) {}

StaticGrid::Entry StaticGrid::MakeEntry(std::uint32_t id, const btVector3& min, const btVector3& max) {
  return {id, {min.x(), min.y(), min.z()}, {max.x(), max.y(), max.z()}};
}

bool StaticGrid::CellsOf(const btVector3& min, const btVector3& max, Cells& cells) const {
  long count = 1;
  for (int axis = 0; axis < 3; ++axis) {
    // Floor rather than truncation keeps negative cells apart: with cells 10 wide, a box from -3
    // to 12 covers cells -1 to 1, three in all.
    const float lo = std::floor(min[axis] / cellSize_), hi = std::floor(max[axis] / cellSize_);
    if (!(lo >= -kCellLimit && hi < kCellLimit)) return false;  // NaN lands here too
    cells.lo[axis] = static_cast<int>(lo);
    cells.hi[axis] = static_cast<int>(hi);
    count *= cells.hi[axis] - cells.lo[axis] + 1;
  }
  return count <= kMaxCellsPerBox;
}

std::uint64_t StaticGrid::Key(int x, int y, int z) {
  // Adding the limit makes every number non-negative: cell -1 becomes 1048575. Three fields of 21
  // bits leave the top bit clear, so no key meets the two values that CellTable reserves.
  auto field = [](int n) { return static_cast<std::uint64_t>(n + kCellLimit) & ((std::uint64_t(1) << 21) - 1); };
  return field(x) << 42 | field(y) << 21 | field(z);
}

void StaticGrid::Place(std::uint32_t id, const Entry& entry) {
  Placement& placement = placements_[id];
  placement.listed = true;
  const btVector3 min(entry.min[0], entry.min[1], entry.min[2]), max(entry.max[0], entry.max[1], entry.max[2]);
  placement.large = !CellsOf(min, max, placement.cells);
  if (placement.large) {
    large_.push_back(entry);
    return;
  }
  // Only boxes in cells widen the bounds. Boxes in the large list are outside them and have to be
  // read separately.
  boundsMin_.setMin(min);
  boundsMax_.setMax(max);
  const Cells& c = placement.cells;
  for (int x = c.lo[0]; x <= c.hi[0]; ++x)
    for (int y = c.lo[1]; y <= c.hi[1]; ++y)
      for (int z = c.lo[2]; z <= c.hi[2]; ++z) CellAt(Key(x, y, z)).push_back(entry);
  Hold(placement);
}

// Stores the cell pointers so that Update can skip the lookups. All the cells must exist already.
// A count of 0 means the box covers more cells than the array holds, and Update then finds them by
// key.
void StaticGrid::Hold(Placement& placement) {
  const Cells& c = placement.cells;
  const long count = long(c.hi[0] - c.lo[0] + 1) * (c.hi[1] - c.lo[1] + 1) * (c.hi[2] - c.lo[2] + 1);
  placement.heldCount = count <= static_cast<long>(placement.held.size()) ? static_cast<int>(count) : 0;
  if (placement.heldCount == 0) return;
  int at = 0;
  for (int x = c.lo[0]; x <= c.hi[0]; ++x)
    for (int y = c.lo[1]; y <= c.hi[1]; ++y)
      for (int z = c.lo[2]; z <= c.hi[2]; ++z) placement.held[at++] = cells_.Find(Key(x, y, z));
}

std::vector<StaticGrid::Entry>& StaticGrid::CellAt(std::uint64_t key) {
  if (std::vector<Entry>* found = cells_.Find(key)) return *found;
  bool moved = false;
  std::vector<Entry>& cell = cells_.Make(key, moved);
  // Making a cell may have rebuilt the table, which leaves the held pointers stale. Looking them
  // up again moves nothing, so the reference to the new cell stays good.
  if (moved) {
    for (Placement& placement : placements_)
      if (placement.heldCount > 0) Hold(placement);
  }
  return cell;
}

void StaticGrid::Unplace(std::uint32_t id) {
  Placement& placement = placements_[id];
  auto drop = [id](std::vector<Entry>& entries) {
    auto found = std::find_if(entries.begin(), entries.end(), [id](const Entry& e) { return e.id == id; });
    if (found == entries.end()) return;
    *found = entries.back();
    // The last entry has filled the gap, so removal does not keep the order of entries.
    entries.pop_back();
  };
  if (placement.large) {
    drop(large_);
  } else {
    // Emptied cells go, so that the ground a long run has left behind holds no memory for long.
    const Cells& c = placement.cells;
    for (int x = c.lo[0]; x <= c.hi[0]; ++x)
      for (int y = c.lo[1]; y <= c.hi[1]; ++y)
        for (int z = c.lo[2]; z <= c.hi[2]; ++z) {
          const std::uint64_t key = Key(x, y, z);
          std::vector<Entry>* cell = cells_.Find(key);
          if (!cell) continue;
          drop(*cell);
          // An empty cell is in no other box's placement, so no held pointer is left to it.
          if (cell->empty()) cells_.Drop(key);
        }
  }
  placement.listed = false;
  placement.heldCount = 0;
}

// The id must not be listed already, or its old copies would stay behind in their cells.
void StaticGrid::Insert(std::uint32_t id, const btVector3& min, const btVector3& max) {
  if (id >= placements_.size()) placements_.resize(id + 1);
  Place(id, MakeEntry(id, min, max));
}

// The id must have been inserted before. A box that stays in the same cells has its copies
// overwritten in place; otherwise it is taken out and placed anew, which also lets a large box
// return to the cells.
void StaticGrid::Update(std::uint32_t id, const btVector3& min, const btVector3& max) {
  Placement& placement = placements_[id];
  Cells cells;
  const Entry entry = MakeEntry(id, min, max);
  if (placement.large || !CellsOf(min, max, cells) || !std::equal(cells.lo, cells.lo + 3, placement.cells.lo) ||
      !std::equal(cells.hi, cells.hi + 3, placement.cells.hi)) {
    Unplace(id);
    Place(id, entry);
    return;
  }
  // Same cells: rewrite the entry in each of them.
  boundsMin_.setMin(min);
  // A box can outgrow the bounds without leaving its cells, so they are widened here as well.
  boundsMax_.setMax(max);
  auto rewrite = [&](std::vector<Entry>& cell) {
    for (Entry& e : cell)
      if (e.id == id) e = entry;
  };
  if (placement.heldCount > 0) {
    for (int i = 0; i < placement.heldCount; ++i) rewrite(*placement.held[i]);
    return;
  }
  for (int x = cells.lo[0]; x <= cells.hi[0]; ++x)
    for (int y = cells.lo[1]; y <= cells.hi[1]; ++y)
      for (int z = cells.lo[2]; z <= cells.hi[2]; ++z)
        if (std::vector<Entry>* cell = cells_.Find(Key(x, y, z))) rewrite(*cell);
}

void StaticGrid::Remove(std::uint32_t id) {
  if (id < placements_.size() && placements_[id].listed) Unplace(id);
}

// Cuts the query down to the bounds, so a huge area visits no cells beyond them: with bounds from
// 0 to 100, a query from 90 to 500 covers 90 to 100. False means that no cell can match.
bool StaticGrid::ListedCellsOf(const btVector3& min, const btVector3& max, Cells& cells) const {
  if (cells_.empty()) return false;
  for (int axis = 0; axis < 3; ++axis) {
    const float lo = std::max(min[axis], boundsMin_[axis]), hi = std::min(max[axis], boundsMax_[axis]);
    if (!(lo <= hi)) return false;
    cells.lo[axis] = CellNumber(lo);
    cells.hi[axis] = CellNumber(hi);
  }
  return true;
}

// Removing boxes does not shrink the bounds, so the clipped stretch may be longer than the present
// boxes need.
bool StaticGrid::Clip(const btVector3& from, const btVector3& inverse, float length, float& enter, float& leave) const {
  return Span(MakeEntry(0, boundsMin_, boundsMax_), from, inverse, length, enter, leave);
}

}  // namespace platform::physics
