/*
 * Puts the remove-ads preference between callers and the ad manager and keeps no state of its own.
 * The interstitial and both banners are requested only after areAdsRemoved has said no, while
 * hiding and the rewarded video go ahead whatever the flag says. Each call looks the manager up
 * afresh through Manager, so a scene without one costs a log line and nothing else.
 */
#include "game/services/AdsUtility.h"

#include "engine/base/Log.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/AdmobMediationManager.h"
#include "game/services/BigBannerGeometry.h"
#include "game/services/ServicePrefKeys.h"

namespace {

// The manager, or null after one line saying which request was dropped.
AdmobMediationManager* Manager(const char* operation) {
  // Not cached here: Instance already keeps the manager and notices when it is gone.
  AdmobMediationManager* manager = AdmobMediationManager::Instance();
  if (!manager) platform::log::Info(std::string("No ad manager in the loaded scenes: ") + operation + " skipped.");
  return manager;
}

}  // namespace

void AdsUtility::removeAds() {
  // The flag is written before the manager is looked up, so the removal holds even when none is
  // loaded.
  platform::Prefs().SetInt(Velkaro::kRemoveAdsKey, 1);
  if (AdmobMediationManager* manager = Manager("hideBanner")) manager->hideBanner();
}

bool AdsUtility::areAdsRemoved() {
  // Only the value 1 counts as removed; a missing key reads as 0, so ads are on by default.
  if (platform::Prefs().GetInt(Velkaro::kRemoveAdsKey, 0) == 1) {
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
  if (AdmobMediationManager* manager = Manager("showInterstitialAd")) manager->showInterstitialAd();
}

void AdsUtility::showBanner() {
  if (areAdsRemoved()) return;
  if (AdmobMediationManager* manager = Manager("showBanner")) manager->showBanner();
}

void AdsUtility::showBigBanner(BigBannerPosition bigBannerPosition) {
  if (areAdsRemoved()) return;
  AdmobMediationManager* manager = Manager("ShowLargeBanner");
  if (!manager) return;
  // Computed at each call from the current screen metrics, in the density-independent units that
  // ShowLargeBanner takes.
  BigBannerRect rect = ComputeBigBanner(platform::kits::Kits().device->Screen(), bigBannerPosition);
  manager->ShowLargeBanner(rect.width, rect.height, rect.x, rect.y);
}

void AdsUtility::hideBanner() {
  platform::log::Info("Hiding Banner in Utils.");
  if (AdmobMediationManager* manager = Manager("hideBanner")) manager->hideBanner();
}

void AdsUtility::hideBigBanner() {
  platform::log::Info("Hiding Banner in Utils.");
  if (AdmobMediationManager* manager = Manager("hideBigBanner")) manager->hideBigBanner();
}

void AdsUtility::showRewardedVideo(platform::Component* callback) {
  platform::log::Info("Rewarded Button Clicked... showRewardedVideo");
  AdmobMediationManager* manager = Manager("showRewardedAd");
  // True means that the show was started, not that the reward was earned; that reaches `callback`
  // later through RewardedVideoComplete.
  if (manager && manager->showRewardedAd(callback)) {
    platform::log::Info("Rewarded Button Clicked... IsRewardedVideoAvailable 4");
  }
}

void AdsUtility::logEvent(const std::string& msg) { platform::log::Info(msg); }
