/*
 * Sorts solids into ground-plane cells: one pass finds the bounds and the widest reach, the next
 * counts the solids of each cell, and the last scatters copies and indices into cell order. Column
 * and Row read the origin and the inverse cell size, so those are set before either is called.
 */
#include "bound/CellGrid.h"
#include "bound/RayTests.h"

#include <algorithm>
#include <cmath>

namespace velkaro_bound {

void CellGrid::Build(std::span<const velkaro_flat::Solid> solids, uint32_t first) {
  sorted_.resize(solids.size());
  index_.resize(solids.size());
  if (solids.empty()) return;
  float minX = solids[0].centre.x, maxX = minX, minZ = solids[0].centre.z, maxZ = minZ;
  reach_ = 0;
  for (const velkaro_flat::Solid& solid : solids) {
    minX = std::min(minX, solid.centre.x);
    maxX = std::max(maxX, solid.centre.x);
    minZ = std::min(minZ, solid.centre.z);
    maxZ = std::max(maxZ, solid.centre.z);
    reach_ = std::max(reach_, GroundReach(solid));
  }
  inverse_ = 1 / cellSize_;
  originX_ = minX;
  originZ_ = minZ;
  columns_ = Column(maxX) + 1;
  rows_ = Row(maxZ) + 1;
  cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
  cellOf_.resize(solids.size());
  for (size_t i = 0; i < solids.size(); ++i) {
    const uint32_t cell = uint32_t(Row(solids[i].centre.z) * columns_ + Column(solids[i].centre.x));
    cellOf_[i] = cell;
    // Counting one place up makes the running sum yield starts: counts 2, 0, 3 become 0, 2, 2, 5.
    ++cellStart_[cell + 1];
  }
  for (size_t cell = 1; cell < cellStart_.size(); ++cell) cellStart_[cell] += cellStart_[cell - 1];
  // Scatter in index order from each cell's start, so that a cell lists its solids by index; the starts are
  // restored from the ends afterwards.
  for (size_t i = 0; i < solids.size(); ++i) {
    const uint32_t at = cellStart_[cellOf_[i]]++;
    sorted_[at] = solids[i];
    index_[at] = first + uint32_t(i);
  }
  // In that example the scatter leaves 2, 2, 5, 5; the shift gives back 0, 2, 2, 5.
  for (size_t cell = cellStart_.size() - 1; cell > 0; --cell) cellStart_[cell] = cellStart_[cell - 1];
  cellStart_[0] = 0;
}

}  // namespace velkaro_bound
