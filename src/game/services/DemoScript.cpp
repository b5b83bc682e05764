/*
 * Forwards the panel's operations to the ad and analytics helpers and keeps a running reward
 * count. ShowRewardedVideo passes the panel itself as the listener, and the reward comes back
 * through RewardedVideoComplete, which raises the shared count and refreshes the text of the panel
 * that was called.
 */
#include "game/services/DemoScript.h"

#include "engine/core/TypeRegistry.h"
#include "game/services/AdsUtility.h"
#include "game/services/CustomAnalytics.h"

int DemoScript::reward = 0;

void DemoScript::ShowBanner() { AdsUtility::showBanner(); }

void DemoScript::ShowBigBanner() { AdsUtility::showBigBanner(BigBannerPosition::Right); }

void DemoScript::HideBanner() { AdsUtility::hideBanner(); }

void DemoScript::HideBigBanner() { AdsUtility::hideBigBanner(); }

void DemoScript::ShowAd() { AdsUtility::showAd(); }

void DemoScript::ShowRewardedVideo() { AdsUtility::showRewardedVideo(this); }

void DemoScript::SendAnalytics() { CustomAnalytics::logLevelCompleted("1", "1"); }

void DemoScript::RewardedVideoComplete() {
  // Counted before the text is checked, so a panel without a text still adds to the total; the
  // third reward shows "Reward : 3".
  reward += 1;
  if (RewardedText) RewardedText->SetText("Reward : " + std::to_string(reward));
}

void DemoScript::Register() {
  platform::types()
      .Add<DemoScript>("DemoScript")
      .Field("RewardedText", &DemoScript::RewardedText)
      .Op("ShowBanner", &DemoScript::ShowBanner)
      .Op("ShowBigBanner", &DemoScript::ShowBigBanner)
      .Op("HideBanner", &DemoScript::HideBanner)
      .Op("HideBigBanner", &DemoScript::HideBigBanner)
      .Op("ShowAd", &DemoScript::ShowAd)
      .Op("ShowRewardedVideo", &DemoScript::ShowRewardedVideo)
      .Op("SendAnalytics", &DemoScript::SendAnalytics)
      .Op("RewardedVideoComplete", &DemoScript::RewardedVideoComplete);
}
