#pragma once
// The colliders of bodies (the ones that move) in a uniform grid on the ground plane, rebuilt from scratch by one
// counting sort whenever any of them has moved: their bounding boxes in cell order with each cell's first place,
// so that a query reads neighbouring cells from one array. A box sits in the cell of its centre; queries widen
// their area by the largest half size of any box, so a box is found from every cell it overlaps. Boxes too large
// for the cells are kept in a list that every query reads; boxes far out of the crowd share the edge cells. Internal to the physics folder; the
// queries only read, so any number of threads may run them between rebuilds.
#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

namespace platform::physics {

class BodyGrid {
public:
  /// A body collider's box: `id` is a number the caller owns (a slot), `layer` 0..31.
  struct Entry {
    std::uint32_t id;
    int layer;
    float min[3];
    float max[3];
  };

  /// Cells of at least `cellSize` units a side.
  explicit BodyGrid(float cellSize) : cellSize_(cellSize), inverse_(1 / cellSize) {}

  /// Replaces the grid's boxes with `boxes`.
  void Build(const std::vector<Entry>& boxes);
  bool empty() const { return sorted_.empty() && large_.empty(); }

  /// Calls `visit(entry)` for every box whose cell lies near the box from `min` to `max` (every box that overlaps
  /// it among them), each once, in an order fixed by the boxes alone.
  template <typename Visit>
  void ForEachNear(const float min[3], const float max[3], Visit&& visit) const;
  /// Number of cells a query of that box would read; the caller may read every box instead when it is many.
  long CellsNear(const float min[3], const float max[3]) const;
  /// Calls `visit(entry)` for every box, each once.
  template <typename Visit>
  void ForEach(Visit&& visit) const {
    for (const Entry& entry : sorted_) visit(entry);
    for (const Entry& entry : large_) visit(entry);
  }

private:
  int Column(float x) const;
  int Row(float z) const;
  void Span(std::vector<float>& centres, float& origin, float& extent) const;

  float cellSize_;  // the least
  float inverse_;   // of this build's cell size
  float originX_ = 0, originZ_ = 0;
  float reach_ = 0;  // the largest half size on the ground of a box in cells
  int columns_ = 0, rows_ = 0;
  std::vector<std::uint32_t> cellStart_;  // columns_ * rows_ + 1
  std::vector<Entry> sorted_;             // in cell order
  std::vector<Entry> large_;
  // Scratch of the sort, kept for its capacity.
  std::vector<std::uint32_t> cellOf_, next_;
  std::vector<float> centres_;
  std::vector<Entry> placed_;
};

template <typename Visit>
void BodyGrid::ForEachNear(const float min[3], const float max[3], Visit&& visit) const {
  for (const Entry& entry : large_) visit(entry);
  if (sorted_.empty()) return;
  const int c0 = Column(min[0] - reach_), c1 = Column(max[0] + reach_);
  const int r0 = Row(min[2] - reach_), r1 = Row(max[2] + reach_);
  for (int row = r0; row <= r1; ++row) {
    const std::uint32_t begin = cellStart_[size_t(row * columns_ + c0)];
    const std::uint32_t end = cellStart_[size_t(row * columns_ + c1 + 1)];
    for (std::uint32_t i = begin; i < end; ++i) visit(sorted_[i]);
  }
}

}  // namespace platform::physics
