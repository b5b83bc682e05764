#pragma once
// Size and place of a banner view, in density-independent pixels (1/160 inch) as the ads SDK takes them.

namespace platform::kits {

/// A banner's size: the smart size (full screen width, a height chosen from the screen) or a custom one.
struct AdSize {
  bool smart = false;
  int widthDp = 320;   // density-independent pixels; unused when smart
  int heightDp = 50;   // density-independent pixels; unused when smart

  /// Full screen width, height chosen by the SDK for the screen.
  static AdSize Smart() { return {true, 0, 0}; }
  /// A custom size in density-independent pixels.
  static AdSize Custom(int widthDp, int heightDp) { return {false, widthDp, heightDp}; }

  friend bool operator==(const AdSize&, const AdSize&) = default;
};

/// Where a banner is anchored on the screen.
enum class AdPosition { Top, Bottom, TopLeft, TopRight, BottomLeft, BottomRight, Center, Custom };

/// An anchor, or with AdPosition::Custom the banner's top-left corner from the screen's top-left corner.
struct BannerPlacement {
  AdPosition anchor = AdPosition::Top;
  int xDp = 0;   // density-independent pixels; only for AdPosition::Custom
  int yDp = 0;   // density-independent pixels; only for AdPosition::Custom

  /// A placement at one of the fixed anchors.
  static BannerPlacement At(AdPosition anchor) { return {anchor, 0, 0}; }
  /// The top-left corner at (`xDp`, `yDp`).
  static BannerPlacement Custom(int xDp, int yDp) { return {AdPosition::Custom, xDp, yDp}; }

  friend bool operator==(const BannerPlacement&, const BannerPlacement&) = default;
};

}  // namespace platform::kits
