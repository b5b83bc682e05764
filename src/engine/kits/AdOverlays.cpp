#include "engine/kits/AdOverlays.h"

#include <cmath>

namespace platform::kits {
namespace {

int SmartHeightDp(float screenHeightDp) {
  if (screenHeightDp <= 400) return 32;
  if (screenHeightDp <= 720) return 50;
  return 90;
}

}  // namespace

PixelRect PlaceBanner(AdSize size, BannerPlacement placement, const ScreenMetrics& screen) {
  float pxPerDp = (screen.dpi > 0 ? screen.dpi : 160.0f) / 160.0f;
  auto px = [pxPerDp](float dp) { return static_cast<int>(std::lround(dp * pxPerDp)); };
  PixelRect rect;
  if (size.smart) {
    rect.width = screen.widthPx;
    rect.height = px(static_cast<float>(SmartHeightDp(static_cast<float>(screen.heightPx) / pxPerDp)));
  } else {
    rect.width = px(static_cast<float>(size.widthDp));
    rect.height = px(static_cast<float>(size.heightDp));
  }
  int right = screen.widthPx - rect.width;
  int bottom = screen.heightPx - rect.height;
  switch (placement.anchor) {
    case AdPosition::Top: rect.x = right / 2; break;
    case AdPosition::Bottom: rect.x = right / 2; rect.y = bottom; break;
    case AdPosition::TopLeft: break;
    case AdPosition::TopRight: rect.x = right; break;
    case AdPosition::BottomLeft: rect.y = bottom; break;
    case AdPosition::BottomRight: rect.x = right; rect.y = bottom; break;
    case AdPosition::Center: rect.x = right / 2; rect.y = bottom / 2; break;
    case AdPosition::Custom:
      rect.x = px(static_cast<float>(placement.xDp));
      rect.y = px(static_cast<float>(placement.yDp));
      break;
  }
  return rect;
}

}  // namespace platform::kits
