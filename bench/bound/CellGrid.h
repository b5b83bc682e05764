#pragma once
// A uniform grid on the ground plane over a set of solids, built by one counting sort: the solids' indices in
// cell order with each cell's first place, and a copy of each solid in that order, so that a query reads the
// solids of neighbouring cells from one array. A solid sits in the cell of its centre; queries widen their
// area by the farthest reach of any solid, so a solid is found from every cell it overlaps.
#include "flat/FlatScene.h"

#include <cstdint>
#include <span>
#include <vector>

namespace velkaro_bound {

class CellGrid {
public:
  /// Cells of `cellSize` units a side.
  explicit CellGrid(float cellSize) : cellSize_(cellSize) {}

  /// Sorts `solids` into cells; the grid covers their centres. `first` is the index of `solids[0]` as queries
  /// report it.
  void Build(std::span<const velkaro_flat::Solid> solids, uint32_t first);

  /// Calls `visit(index, solid)` for every solid whose cell lies within the ground-plane box from
  /// (`minX`, `minZ`) to (`maxX`, `maxZ`) widened by the grid's reach, in cell order.
  template <class Visit>
  void ForEachNear(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const;

  size_t size() const { return sorted_.size(); }

private:
  int Column(float x) const { return int(std::floor((x - originX_) * inverse_)); }
  int Row(float z) const { return int(std::floor((z - originZ_) * inverse_)); }

  float cellSize_;
  float inverse_ = 1;
  float originX_ = 0, originZ_ = 0;
  float reach_ = 0;
  int columns_ = 0, rows_ = 0;
  std::vector<uint32_t> cellStart_;  // columns_ * rows_ + 1
  std::vector<uint32_t> index_;      // in cell order
  std::vector<velkaro_flat::Solid> sorted_;
  std::vector<uint32_t> cellOf_;     // scratch of the sort
};

template <class Visit>
void CellGrid::ForEachNear(float minX, float minZ, float maxX, float maxZ, Visit&& visit) const {
  if (sorted_.empty()) return;
  const int c0 = std::max(Column(minX - reach_), 0), c1 = std::min(Column(maxX + reach_), columns_ - 1);
  const int r0 = std::max(Row(minZ - reach_), 0), r1 = std::min(Row(maxZ + reach_), rows_ - 1);
  if (c0 > c1) return;
  for (int row = r0; row <= r1; ++row) {
    const uint32_t begin = cellStart_[size_t(row * columns_ + c0)], end = cellStart_[size_t(row * columns_ + c1 + 1)];
    for (uint32_t i = begin; i < end; ++i) visit(index_[i], sorted_[i]);
  }
}

}  // namespace velkaro_bound
