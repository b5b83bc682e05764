/*
 * Converts the screen from pixels to density-independent units, then derives the banner's size and
 * corner from them.
 */
#include "game/services/BigBannerGeometry.h"

namespace {
constexpr float kBaseDpi = 160;
}

BigBannerRect ComputeBigBanner(const platform::kits::ScreenMetrics& screen, BigBannerPosition position) {
  // An unknown density would make every size undefined; treat it as the base density.
  float dpi = screen.dpi > 0 ? screen.dpi : kBaseDpi;
  // For 1920 x 1080 pixels at 320 dpi the divisor is 2, giving 960 x 540; the banner is then 320 x
  // 270.
  int widthDp = static_cast<int>(static_cast<float>(screen.widthPx) / (dpi / kBaseDpi));
  int heightDp = static_cast<int>(static_cast<float>(screen.heightPx) / (dpi / kBaseDpi));
  BigBannerRect rect;
  rect.width = static_cast<int>(widthDp / 3.0);
  rect.height = static_cast<int>(heightDp * 0.5);
  switch (position) {
    case BigBannerPosition::Left:
      // Continuing that example, Left gives x = 48 and y = 270 - 135 = 135.
      rect.x = widthDp / 20;
      rect.y = heightDp / 2 - rect.height / 2;
      break;
    case BigBannerPosition::Right:
      // Right gives x = 960 - 48 - 320 = 592.
      rect.x = widthDp - widthDp / 20 - rect.width;
      rect.y = heightDp / 2 - rect.height / 2;
      break;
  }
  return rect;
}
