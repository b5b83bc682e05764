/*
 * Fills the score and coin texts from the preference store when the menu is enabled, and turns
 * back presses and clicks into calls on the ad utility and the device services. A watched video
 * comes back through RewardedVideoComplete, which stores the new balance and starts
 * UpdateTextField to show it. The member tempMoney carries the balance from the one to the other.
 */
#include "game/menus/MainMenuHandler.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/base/Math.h"
#include "engine/base/Log.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Texts.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/flow/FlowPrefKeys.h"
#include "game/menus/MenuPrefKeys.h"
#include "game/services/AdsUtility.h"

using Velkaro::kBestScoreKey;
using Velkaro::kMoneyKey;

// Either text may be unset and is then skipped; a missing preference shows as 0.
void MainMenuHandler::OnEnabled() {
  if (auto* score = scoreText.get()) score->SetLocalText(platform::LocalText::OfInteger(platform::Prefs().GetInt(kBestScoreKey, 0)));
  if (auto* coins = coinText.get()) coins->SetLocalText(platform::LocalText::OfInteger(platform::Prefs().GetInt(kMoneyKey, 0)));
}

void MainMenuHandler::OnFrame() {
  // Back: Escape, bound to "Cancel", or a gamepad's B; not when a panel's own back button took it.
  if (!platform::GetInput().TakeButtonDown(kBackButton)) return;
  // The menu is as far back as the game goes: the platform's next back may leave it.
  platform::kits::Kits().device->LetNextBackLeave();
  platform::log::Info("Interstitial Call Sent Now Show Ad = AppExit Interstitial");
  AdsUtility::showAd();
}

// Passes this menu as the listener, so the coins are granted in RewardedVideoComplete and not
// here.
void MainMenuHandler::ShowRewardedVideoAds() { AdsUtility::showRewardedVideo(this); }

void MainMenuHandler::RewardedVideoComplete() {
  // The balance is read afresh from the store, so coins changed since the menu opened are counted:
  // 150 becomes 350. The saturating sum keeps a balance near the top of int from wrapping round to
  // a negative one.
  tempMoney = platform::SaturatingAdd(platform::Prefs().GetInt(kMoneyKey, 0), kReward);
  // Stored before the celebration starts, so the coins do not depend on the routine running to its
  // end.
  platform::Prefs().SetInt(kMoneyKey, tempMoney);
  StartRoutine(UpdateTextField(coinText));
}

void MainMenuHandler::RateusClicked() { platform::kits::Kits().device->OpenUrl(rateUsUrl); }

platform::Routine MainMenuHandler::UpdateTextField(platform::Ref<platform::ui::UiText> field) {
  if (platform::SceneObject* particles = _particles.get()) {
    // Shown before the sound starts: a source on an inactive object plays nothing.
    particles->SetActive(true);
    if (auto* source = particles->Get<platform::audio::SoundSource>()) source->PlayOnce(unlockEffect.shared());
  }
  co_await platform::WaitSeconds(1);
  // The reference is resolved again after the wait, since the text may have gone in that second.
  // The balance is also read only now, so a second reward meanwhile shows the newer sum.
  if (auto* text = field.get()) text->SetLocalText(platform::LocalText::OfInteger(tempMoney));
  co_await platform::WaitSeconds(1);
  if (platform::SceneObject* particles = _particles.get()) particles->SetActive(false);
}

void MainMenuHandler::Register() {
  platform::types()
      .Add<MainMenuHandler>("MainMenuHandler")
      .Field("coinText", &MainMenuHandler::coinText)
      .Field("scoreText", &MainMenuHandler::scoreText)
      .Field("_particles", &MainMenuHandler::_particles)
      .Field("tempMoney", &MainMenuHandler::tempMoney)
      .Field("unlockEffect", &MainMenuHandler::unlockEffect)
      .Field("rateUsUrl", &MainMenuHandler::rateUsUrl)
      .Op("ShowRewardedVideoAds", &MainMenuHandler::ShowRewardedVideoAds)
      .Op("RewardedVideoComplete", &MainMenuHandler::RewardedVideoComplete)
      .Op("RateusClicked", &MainMenuHandler::RateusClicked);
}
