/*
 * Keeps the offset between 0 and the range that drawing last measured, also when that shrinks.
 */
#include "engine/ui/UiScrollText.h"

#include <algorithm>

namespace platform::ui {

void UiScrollText::ScrollTo(float units) { offset_ = std::clamp(units, 0.0f, range_); }

void UiScrollText::SetRange(float units) const {
  range_ = units;
  offset_ = std::min(offset_, range_);
}

}  // namespace platform::ui
