#pragma once
// The game window's size and density, as the window layer reports them.

namespace platform::kits {

struct ScreenMetrics {
  int widthPx = 1280;
  int heightPx = 720;
  float dpi = 160;   // dots per inch; 0 is a valid report (unknown) that callers treat themselves

  friend bool operator==(const ScreenMetrics&, const ScreenMetrics&) = default;
};

}  // namespace platform::kits
