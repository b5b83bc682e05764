#pragma once
// A demo panel with one button per ad operation; it asks for rewarded videos for itself and shows
// how many rewards this process has received.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"
#include "game/services/RewardedVideoListenrer.h"

class DemoScript : public platform::Component, public RewardedVideoListenrer {
public:
  platform::Ref<platform::ui::UiText> RewardedText;  // shows the reward count

  void ShowBanner();
  void ShowBigBanner();
  void HideBanner();
  void HideBigBanner();
  void ShowAd();
  /// Asks for a rewarded video with this panel as the listener.
  void ShowRewardedVideo();
  /// Sends the level-completed event of level "1", number "1".
  void SendAnalytics();
  /// Counts one reward and shows the count.
  void RewardedVideoComplete() override;

  static void Register();

private:
  static int reward;  // rewards received by every panel of this process
};
