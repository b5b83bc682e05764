#pragma once
// Size and place of the large banner: a third of the screen wide, half of it high, centred
// vertically, one twentieth of the screen width from its side.
#include "engine/kits/ScreenMetrics.h"
#include "game/services/AdsUtility.h"

/// A banner rectangle in density-independent pixels (1/160 inch), top-left corner from the screen's top-left.
struct BigBannerRect {
  int width = 0;
  int height = 0;
  int x = 0;
  int y = 0;

  friend bool operator==(const BigBannerRect&, const BigBannerRect&) = default;
};

/// The large banner for `screen` on side `position`; a density of 0 counts as 160 dpi, any other
/// position than Left or Right is placed at (0, 0).
BigBannerRect ComputeBigBanner(const platform::kits::ScreenMetrics& screen, BigBannerPosition position);
