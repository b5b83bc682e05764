#pragma once
// The game window's size, density and safe area, as the window layer reports them.

namespace platform::kits {

struct ScreenMetrics {
  int widthPx = 1280;
  int heightPx = 720;
  float dpi = 160;   // dots per inch; 0 is a valid report (unknown) that callers treat themselves
  // The strips along the edges that a notch, rounded corners or the system's bars cover, pixels.
  int insetTop = 0, insetRight = 0, insetBottom = 0, insetLeft = 0;

  friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

}  // namespace platform::kits
