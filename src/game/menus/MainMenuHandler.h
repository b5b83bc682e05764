#pragma once
// The main menu: best score and coin balance, 200 coins for a watched rewarded video, the rating
// link, and an interstitial on the back key (the app keeps running).
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiText.h"
#include "game/services/RewardedVideoListenrer.h"

#include <string>

class MainMenuHandler : public platform::Component, public RewardedVideoListenrer {
public:
  /// Coins granted per watched video.
  static constexpr int kReward = 200;
  /// The virtual button that is Back: Escape is bound to it, and a gamepad's B presses it.
  static constexpr const char* kBackButton = "Cancel";

  /// Shows the coin balance (no currency sign).
  platform::Ref<platform::ui::UiText> coinText;
  /// Shows the best score.
  platform::Ref<platform::ui::UiText> scoreText;
  /// Reward celebration, carrying a sound source; shown for 2 s.
  platform::ObjectRef _particles;
  /// Balance after the latest reward.
  int tempMoney = 0;
  /// Sound played with the reward.
  platform::audio::ClipAsset unlockEffect;
  /// The app's store page, opened by RateusClicked.
  std::string rateUsUrl;

  /// Shows the best score and the balance (in the language's numbers, after a change too).
  void OnEnabled() override;
  void OnFrame() override;

  /// Asks for a rewarded video with this menu as the one rewarded.
  void ShowRewardedVideoAds();
  /// Grants the reward: stored at once, shown after 1 s. Main thread only: the ad manager hands the
  /// reward over to it.
  void RewardedVideoComplete() override;
  void RateusClicked();
  /// The reward celebration: effect and sound, the new balance after 1 s, the effect off after 2 s.
  platform::Routine UpdateTextField(platform::Ref<platform::ui::UiText> field);

  static void Register();
};
