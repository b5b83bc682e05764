/*
 * Holds one set of insets for the process and cuts them from a window, each axis on its own.
 */
#include "engine/ui/SafeArea.h"

#include <algorithm>

namespace platform::ui {
namespace {

SafeInsets& Insets() {
  static SafeInsets insets;
  return insets;
}

}  // namespace

void SetSafeInsets(SafeInsets insets) {
  Insets() = {std::max(insets.top, 0.0f), std::max(insets.right, 0.0f), std::max(insets.bottom, 0.0f),
              std::max(insets.left, 0.0f)};
}

SafeInsets CurrentSafeInsets() { return Insets(); }

PixelRect SafeRect(Vec2 window) {
  const SafeInsets& in = Insets();
  PixelRect rect{0, 0, window.x, window.y};
  // With width 100, insets of 60 and 50 would leave -10, so x stays 0 and the width 100.
  if (window.x - in.left - in.right >= 1) rect = {in.left, rect.y, window.x - in.left - in.right, rect.height};
  if (window.y - in.top - in.bottom >= 1) rect = {rect.x, in.top, rect.width, window.y - in.top - in.bottom};
  return rect;
}

}  // namespace platform::ui
