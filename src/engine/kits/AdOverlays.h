#pragma once
// What the ads simulator has on screen, in window pixels, for the renderer's overlay and for tests.
#include "engine/kits/AdPlacement.h"
#include "engine/kits/ScreenMetrics.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

/// A rectangle in window pixels, top-left origin.
struct PixelRect {
  int x = 0;
  int y = 0;
  int width = 0;
  int height = 0;

  /// True when the pixel (`px`, `py`) lies inside.
  bool Contains(int px, int py) const { return px >= x && py >= y && px < x + width && py < y + height; }
  friend bool operator==(const PixelRect&, const PixelRect&) = default;
};

/// A visible banner.
struct BannerOverlay {
  std::string adUnitId;
  PixelRect rect;
  std::string label;   // always says it is a test ad
};

enum class CardKind { Interstitial, RewardedVideo };

/// The full-screen ad that covers the game.
struct CardOverlay {
  CardKind kind = CardKind::Interstitial;
  std::string adUnitId;
  std::string label;              // always says it is a test ad
  double remainingSeconds = 0;    // real seconds until a rewarded video pays; 0 for interstitials
  bool rewardEarned = false;      // the rewarded video ran to its end and waits to be closed
  PixelRect safeArea;             // where its panel and close button go: the screen less its insets
  PixelRect closeRect;            // the close button, a square in the safe area's top-right corner
};

struct AdOverlays {
  std::vector<BannerOverlay> banners;   // in creation order: later ones are drawn on top
  std::optional<CardOverlay> card;
};

/// The window rectangle of a banner of `size` at `placement` on `screen`. A density of 0 counts as
/// 160 dpi (one pixel per density-independent pixel). The smart size is the screen's width and 32, 50
/// or 90 density-independent pixels high for screens up to 400, up to 720 and over 720 of them high.
/// Anchors and custom positions count from the safe area's edges, and a smart banner spans its width.
PixelRect PlaceBanner(AdSize size, BannerPlacement placement, const ScreenMetrics& screen);

/// The screen less its insets; the whole screen where the insets leave less than a pixel on an axis.
PixelRect SafeArea(const ScreenMetrics& screen);

/// The full-screen ad's close button: a square of at least 48 CSS pixels (1/96 inch each; a density
/// of 0 counts as one pixel each) and 8% of the screen's shorter side, a margin of 40% of its side
/// from the safe area's top-right corner.
PixelRect PlaceCloseButton(const ScreenMetrics& screen);

}  // namespace platform::kits
