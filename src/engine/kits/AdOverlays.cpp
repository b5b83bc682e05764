/*
 * Works out, in window pixels, where simulated ads sit on a screen. Both placement functions turn
 * the density into a pixel scale, size their rectangle, then offset it by SafeArea, which alone
 * deals with the insets.
 */
#include "engine/kits/AdOverlays.h"

#include <algorithm>
#include <cmath>

namespace platform::kits {
namespace {

int SmartHeightDp(float screenHeightDp) {
  if (screenHeightDp <= 400) return 32;
  if (screenHeightDp <= 720) return 50;
  return 90;
}

// Well above the 44 CSS pixels a fingertip needs, as phone guidelines ask.
constexpr float kCloseSideCssPixels = 48;
constexpr float kCssPixelsPerInch = 96;

}  // namespace

PixelRect SafeArea(const ScreenMetrics& screen) {
  PixelRect area{0, 0, screen.widthPx, screen.heightPx};
  const int width = screen.widthPx - screen.insetLeft - screen.insetRight;
  const int height = screen.heightPx - screen.insetTop - screen.insetBottom;
  // Each axis falls back by itself: insets of 60 and 60 on a width of 100 keep x and width at the
  // whole screen, while y and height can still shrink.
  if (width >= 1) {
    area.x = screen.insetLeft;
    area.width = width;
  }
  if (height >= 1) {
    area.y = screen.insetTop;
    area.height = height;
  }
  return area;
}

PixelRect PlaceBanner(AdSize size, BannerPlacement placement, const ScreenMetrics& screen) {
  float pxPerDp = (screen.dpi > 0 ? screen.dpi : 160.0f) / 160.0f;
  auto px = [pxPerDp](float dp) { return static_cast<int>(std::lround(dp * pxPerDp)); };
  const PixelRect area = SafeArea(screen);
  PixelRect rect;
  if (size.smart) {
    rect.width = area.width;
    // The height class comes from the whole screen, not the safe area: 1920 pixels at 320 dpi are
    // 960 units, so 90 units or 180 pixels.
    rect.height = px(static_cast<float>(SmartHeightDp(static_cast<float>(screen.heightPx) / pxPerDp)));
  } else {
    rect.width = px(static_cast<float>(size.widthDp));
    rect.height = px(static_cast<float>(size.heightDp));
  }
  // Space left over in the safe area, negative when the banner is larger. In a 1080 pixel wide
  // area at 320 dpi, a 320 unit banner takes 640, leaving 440, so Top puts it 220 in.
  int right = area.width - rect.width;
  int bottom = area.height - rect.height;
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
  rect.x += area.x;
  rect.y += area.y;
  return rect;
}

PixelRect PlaceCloseButton(const ScreenMetrics& screen) {
  const float pxPerCss = (screen.dpi > 0 ? screen.dpi : kCssPixelsPerInch) / kCssPixelsPerInch;
  // At 192 dpi on 1080 by 1920, 48 CSS pixels give 96, more than 8% of 1080 (86.4); the margin is
  // then 38.
  const int side = static_cast<int>(std::lround(std::max(
      kCloseSideCssPixels * pxPerCss, 0.08f * static_cast<float>(std::min(screen.widthPx, screen.heightPx)))));
  const int margin = static_cast<int>(std::lround(0.4f * static_cast<float>(side)));
  const PixelRect area = SafeArea(screen);
  return {area.x + area.width - margin - side, area.y + margin, side, side};
}

}  // namespace platform::kits
