#pragma once
// The one way game and menu code ask for ads; applies the stored remove-ads flag.
#include "engine/core/Component.h"

#include <cstdint>
#include <string>

enum class BigBannerPosition : int32_t { Left = 0, Right = 1 };

class AdsUtility {
public:
  static void removeAds();
  static bool areAdsRemoved();
  static void showAd();
  static void showBanner();
  static void showBigBanner(BigBannerPosition bigBannerPosition);
  static void hideBanner();
  static void hideBigBanner();
  /// `callback` must implement RewardedVideoListenrer.
  static void showRewardedVideo(platform::Component* callback);
  static void logEvent(const std::string& msg);
};
