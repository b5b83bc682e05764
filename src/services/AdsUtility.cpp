/*
 * Keeps the player's ad-removal choice and answers ad requests with log lines alone. A request to
 * show an ad or a banner first consults the stored flag and ends there when ads are removed;
 * otherwise it ends, as the hide and rewarded requests do, in one shared log helper. The choice
 * lives in the preference store and is read afresh for each check, so a removal takes effect at
 * the next request.
 */
#include "services/AdsUtility.h"

#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"

namespace {

constexpr const char* kRemoveAdsKey = "RemoveAds";

// Until a manager is reachable every request ends here, so callers are never harmed.
void ReportNoManager(const char* operation) {
  platform::log::Info(std::string("No ad manager: ") + operation + " skipped.");
}

}  // namespace

void AdsUtility::removeAds() {
  platform::Prefs().SetInt(kRemoveAdsKey, 1);
  ReportNoManager("hideBanner");
}

bool AdsUtility::areAdsRemoved() {
  // A missing key reads as 0, so ads count as present until removeAds has stored its 1.
  if (platform::Prefs().GetInt(kRemoveAdsKey, 0) == 1) {
    platform::log::Info("Ads are Hidden");
    return true;
  }
  platform::log::Info("Ads are NOT Hidden");
  return false;
}

void AdsUtility::showAd() {
  if (areAdsRemoved()) {
    platform::log::Info("Ads Are Removed. No Ads will be Shown.");
    return;
  }
  ReportNoManager("showInterstitialAd");
}

void AdsUtility::showBanner() {
  if (areAdsRemoved()) return;
  ReportNoManager("showBanner");
}

void AdsUtility::showBigBanner(BigBannerPosition) {
  if (areAdsRemoved()) return;
  ReportNoManager("ShowLargeBanner");
}

void AdsUtility::hideBanner() {
  platform::log::Info("Hiding Banner in Utils.");
  ReportNoManager("hideBanner");
}

void AdsUtility::hideBigBanner() {
  platform::log::Info("Hiding Banner in Utils.");
  ReportNoManager("hideBigBanner");
}

void AdsUtility::showRewardedVideo(platform::Component*) {
  platform::log::Info("Rewarded Button Clicked... showRewardedVideo");
  ReportNoManager("showRewardedAd");
}

void AdsUtility::logEvent(const std::string& msg) { platform::log::Info(msg); }
