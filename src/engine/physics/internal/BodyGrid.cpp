#include "BodyGrid.h"

namespace platform::physics {
namespace {

// A box wider than this many cells would make every query read many cells: such boxes go to the list that every
// query reads. A grid is at most this many cells a side; boxes beyond it share its edge cells.
constexpr float kMaxReachCells = 8;
constexpr float kMaxSideCells = 1024;
constexpr float kCellsPerBody = 4;

float CentreOf(const BodyGrid::Entry& e, int axis) { return 0.5f * (e.min[axis] + e.max[axis]); }
float HalfOf(const BodyGrid::Entry& e, int axis) { return 0.5f * (e.max[axis] - e.min[axis]); }

}  // namespace

// Clamped, which keeps the order of cells, so a query still reads the cell of every box near it.
int BodyGrid::Column(float x) const {
  return static_cast<int>(std::clamp(std::floor((x - originX_) * inverse_), 0.0f, float(columns_ - 1)));
}

int BodyGrid::Row(float z) const {
  return static_cast<int>(std::clamp(std::floor((z - originZ_) * inverse_), 0.0f, float(rows_ - 1)));
}

// The grid's span along one axis of the centres in `centres`: all of them, or where most of them are when they
// spread wider than the grid may.
void BodyGrid::Span(std::vector<float>& centres, float& origin, float& extent) const {
  const auto [lowest, highest] = std::minmax_element(centres.begin(), centres.end());
  float lo = *lowest, hi = *highest;
  const float widest = kMaxSideCells * cellSize_;
  if (hi - lo > widest) {
    auto middle = centres.begin() + std::ptrdiff_t(centres.size() / 2);
    std::nth_element(centres.begin(), middle, centres.end());
    lo = std::max(lo, *middle - 0.5f * widest);
    hi = std::min(hi, lo + widest);
  }
  origin = lo;
  extent = hi - lo;
}

void BodyGrid::Build(const std::vector<Entry>& boxes) {
  sorted_.clear();
  large_.clear();
  reach_ = 0;
  const float maxReach = kMaxReachCells * cellSize_;
  for (const Entry& e : boxes) {
    if (HalfOf(e, 0) > maxReach || HalfOf(e, 2) > maxReach) {
      large_.push_back(e);
      continue;
    }
    reach_ = std::max({reach_, HalfOf(e, 0), HalfOf(e, 2)});
    sorted_.push_back(e);
  }
  columns_ = rows_ = 0;
  if (sorted_.empty()) return;
  float width = 0, depth = 0;
  centres_.clear();
  for (const Entry& e : sorted_) centres_.push_back(CentreOf(e, 0));
  Span(centres_, originX_, width);
  centres_.clear();
  for (const Entry& e : sorted_) centres_.push_back(CentreOf(e, 2));
  Span(centres_, originZ_, depth);
  // A few bodies spread wide get larger cells, so that the cells stay about as many as the bodies and clearing
  // them costs no more than sorting the bodies.
  const float cell = std::max(cellSize_, std::sqrt(width * depth / (kCellsPerBody * float(sorted_.size()))));
  inverse_ = 1 / cell;
  columns_ = static_cast<int>(width * inverse_) + 1;
  rows_ = static_cast<int>(depth * inverse_) + 1;
  cellStart_.assign(size_t(columns_) * size_t(rows_) + 1, 0);
  cellOf_.clear();
  for (const Entry& e : sorted_) {
    cellOf_.push_back(std::uint32_t(Row(CentreOf(e, 2)) * columns_ + Column(CentreOf(e, 0))));
    ++cellStart_[cellOf_.back() + 1];
  }
  for (size_t cell = 1; cell < cellStart_.size(); ++cell) cellStart_[cell] += cellStart_[cell - 1];
  // Stable: within a cell the boxes keep the caller's order, so the order depends on the boxes alone.
  next_.assign(cellStart_.begin(), cellStart_.end() - 1);
  placed_.resize(sorted_.size());
  for (size_t i = 0; i < sorted_.size(); ++i) placed_[next_[cellOf_[i]]++] = sorted_[i];
  sorted_.swap(placed_);
}

long BodyGrid::CellsNear(const float min[3], const float max[3]) const {
  if (sorted_.empty()) return 0;
  const long columns = Column(max[0] + reach_) - Column(min[0] - reach_) + 1;
  const long rows = Row(max[2] + reach_) - Row(min[2] - reach_) + 1;
  return columns * rows;
}

}  // namespace platform::physics
