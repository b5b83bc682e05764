#pragma once
// The one component that talks to the ads SDK: a standard banner, a large banner, an interstitial
// and the rewarded video. The SDK raises its events on a thread of its own; every event is handed
// to the main thread before the manager touches any state, so rewards reach their listener there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/kits/AdsSdk.h"

#include <memory>
#include <string>

class AdmobMediationManager : public platform::Component {
public:
  std::string AppID;            // the app's identifier with the ads service; nothing reads it
  std::string BannerID;         // ad unit of the standard banner
  std::string BigBannerID;      // ad unit of the large banner
  std::string InterestitialID;  // ad unit of the interstitial
  std::string RewardedID;       // ad unit of the rewarded video

  /// The live manager, looked up in the loaded scenes (and kept across loads) when none is recorded; null when none exists.
  static AdmobMediationManager* Instance();

  void OnCreated() override;
  void OnDestroyed() override;

  /// Records `consent` (false: non-personalised ads) for every request built from now on and starts
  /// the SDK at the first call. A refusal also asks again for every ad loaded with consent, so none
  /// of them is shown after it.
  void initilaizeAds(bool consent);
  /// Replaces the standard banner with a freshly loaded one at the top of the screen.
  void showBanner();
  /// Replaces the large banner with a freshly loaded one of `width` x `height` at (`posX`, `posY`),
  /// all in density-independent pixels from the screen's top-left corner.
  void ShowLargeBanner(int width, int height, int posX, int posY);
  /// Removes the standard banner.
  void hideBanner();
  /// Removes the large banner.
  void hideBigBanner();
  /// Shows the interstitial if one is loaded, else asks for one.
  void showInterstitialAd();
  /// Shows a loaded rewarded video for `callingScript` (a RewardedVideoListenrer); false when none was loaded.
  bool showRewardedAd(platform::Component* callingScript);

  /// SDK event handlers; they run on the main thread.
  void HandleOnBannerAdLoaded();
  void HandleOnBannerAdFailedToLoad(const platform::kits::AdError& args);
  void HandleOnBigBannerAdLoaded();
  void HandleOnBigBannerAdFailedToLoad(const platform::kits::AdError& args);
  void HandleInterstitialOnAdLoaded();
  void HandleInterstitialOnAdFailedToLoad(const platform::kits::AdError& args);
  void HandleInterstitialOnAdOpened();
  void HandleInterstitialOnAdClosed();
  void HandleRewardBasedVideoLoaded();
  void HandleRewardBasedVideoFailedToLoad(const platform::kits::AdError& args);
  void HandleRewardBasedVideoRewarded(const platform::kits::Reward& args);
  void HandleRewardBasedVideoClosed();

  static void Register();

private:
  // A banner view with the ids of its two attached handlers.
  struct Banner {
    std::shared_ptr<platform::kits::BannerView> view;
    int loadedId = 0;
    int failedId = 0;
  };
  using BannerHandler = void (AdmobMediationManager::*)();
  using BannerFailHandler = void (AdmobMediationManager::*)(const platform::kits::AdError&);

  static void log(const std::string& msg);
  platform::kits::AdRequest BuildRequest() const;
  void loadInterestitialRequest();
  void loadRewardedRequest();
  void onAdsInitialized(const platform::kits::InitStatus& status);
  void ReloadAfterRefusal();
  void ReplaceBanner(Banner& banner, const std::string& adUnit, platform::kits::AdSize size,
                     platform::kits::BannerPlacement placement, BannerHandler onLoaded, BannerFailHandler onFailed,
                     platform::kits::AdRequest& requestField);
  void LoadBanner(Banner& banner, platform::kits::AdRequest& requestField);
  static void TearDown(Banner& banner);
  void DetachInterstitial();
  void DetachRewarded();
  template <class... Args>
  int AttachOnMainThread(platform::kits::Signal<Args...>& signal, void (AdmobMediationManager::*handler)(Args...));

  static platform::Ref<AdmobMediationManager> _instance;

  std::shared_ptr<platform::kits::InterstitialAd> interstitial;
  std::shared_ptr<platform::kits::RewardedVideoAd> rewardBasedVideo;
  platform::Ref<platform::Component> RewardedcallbackObj;  // a component that implements RewardedVideoListenrer
  Banner bannerView;
  Banner bigBannerView;
  bool m_consent = true;
  bool is_initialized = false;
  bool initRequested_ = false;  // the SDK is asked to initialise once
  platform::kits::AdRequest inter_request;
  platform::kits::AdRequest rewarded_request;
  platform::kits::AdRequest banner_request;
  platform::kits::AdRequest bigBannerView_request;
  int interstitialIds_[4] = {};
  int rewardedIds_[4] = {};
};
