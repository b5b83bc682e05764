/*
 * Runs four ad placements through one manager that survives scene loads. Consent comes first:
 * initilaizeAds records it and starts the SDK, whose completion is posted to the main thread,
 * where onAdsInitialized creates the interstitial and the rewarded video, loads both and attaches
 * their handlers. Until then both pointers are null, which the show methods test. Banners are
 * created on demand by ReplaceBanner and dropped by TearDown. Every load builds its request
 * through BuildRequest, so the current m_consent applies to it. The ids returned on attaching are
 * kept, because detaching needs them.
 */
#include "game/services/AdmobMediationManager.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "game/services/RewardedVideoListenrer.h"

#include <tuple>
#include <type_traits>

using platform::kits::AdError;
using platform::kits::AdRequest;
using platform::kits::Kits;

// Holds a Ref and not a raw pointer, so a destroyed manager tests as null and Instance searches
// again.
platform::Ref<AdmobMediationManager> AdmobMediationManager::_instance;

AdmobMediationManager* AdmobMediationManager::Instance() {
  // Normally OnCreated has filled _instance already; the search serves callers that come before
  // it, or after the recorded manager was destroyed.
  if (!_instance) {
    _instance = platform::GetWorld().FindFirst<AdmobMediationManager>();
    if (_instance) platform::GetWorld().KeepAcrossLoads(_instance->object());
  }
  return _instance.get();
}

void AdmobMediationManager::log(const std::string& msg) { platform::log::Info("AdmobMediationManager::" + msg); }

void AdmobMediationManager::OnCreated() {
  // A second manager, for example one in a newly loaded scene, destroys its own object and returns
  // before it can replace the recorded one. If Instance found this very manager earlier, the
  // pointers are equal and creation goes on.
  if (_instance && _instance.get() != this) {
    platform::GetWorld().Destroy(object());
    return;
  }
  _instance = this;
  platform::GetWorld().KeepAcrossLoads(object());
}

void AdmobMediationManager::OnDestroyed() {
  is_initialized = false;
  // Both pointers stay null until onAdsInitialized has run, so a manager destroyed earlier, such
  // as a duplicate, has nothing to detach. Events already posted to the main thread are dropped
  // there, since their handle reads as gone.
  if (interstitial) DetachInterstitial();
  if (rewardBasedVideo) DetachRewarded();
}

// The SDK fires on its own thread: the handler only carries a copy of the event's arguments and a
// handle to this manager over to the main thread, where a destroyed manager reads as gone.
template <class... Args>
int AdmobMediationManager::AttachOnMainThread(platform::kits::Signal<Args...>& signal,
                                              void (AdmobMediationManager::*handler)(Args...)) {
  // Captured in place of `this`, which could dangle by the time the SDK fires or the posted task
  // runs.
  platform::Ref<AdmobMediationManager> self(this);
  return signal.Attach([self, handler](Args... args) {
    // The arguments may be references into the SDK's event, such as const AdError&, that end with
    // the callback. std::decay_t turns that type into AdError, so the tuple owns its copy until
    // the main thread runs the task.
    platform::MainThread().Post([self, handler, copies = std::make_tuple(std::decay_t<Args>(args)...)] {
      AdmobMediationManager* manager = self.get();
      if (!manager) return;
      // Unpacks the tuple into the handler's parameters; an event without arguments gives an empty
      // tuple and a call with none.
      std::apply([&](const auto&... values) { (manager->*handler)(values...); }, copies);
    });
  });
}

AdRequest AdmobMediationManager::BuildRequest() const {
  AdRequest::Builder builder;
  // "npa" set to "1" asks Google's ads service for non-personalised ads; with consent the extra is
  // left out altogether.
  if (!m_consent) builder.AddExtra("npa", "1");
  return builder.Build();
}

void AdmobMediationManager::initilaizeAds(bool consent) {
  // Must be computed before m_consent is overwritten. Only a change from true to false counts:
  // true then false reloads, false then false does not. m_consent starts as true, so a first call
  // with false counts too, but then ReloadAfterRefusal finds only banners that were already shown,
  // if any.
  const bool refused = m_consent && !consent;
  m_consent = consent;
  // Runs after m_consent is set, since the reloads read it in BuildRequest. It also stands before
  // the early return, so a refusal after the first call still takes effect.
  if (refused) ReloadAfterRefusal();
  // initRequested_ is set when the SDK is asked, is_initialized only once the handlers are
  // attached; a second call between the two must not start the SDK again.
  if (initRequested_) return;
  initRequested_ = true;
  platform::Ref<AdmobMediationManager> self(this);
  Kits().ads->Initialize([self](const platform::kits::InitStatus& status) {
    platform::MainThread().Post([self, status] {
      // The manager is looked up on the main thread when the task runs, so one destroyed while the
      // SDK was starting is skipped.
      if (AdmobMediationManager* manager = self.get()) manager->onAdsInitialized(status);
    });
  });
}

void AdmobMediationManager::onAdsInitialized(const platform::kits::InitStatus&) {
  // A repeated initialisation request completes again; attaching twice would pay one reward twice.
  if (is_initialized) return;
  // From here on showInterstitialAd and ReloadAfterRefusal see a non-null pointer and may use the
  // ad.
  interstitial = Kits().ads->CreateInterstitial(InterestitialID);
  loadInterestitialRequest();
  platform::kits::AdEvents& inter = interstitial->events;
  // The slots of interstitialIds_ follow a fixed order: loaded, failed, opening, closed.
  // DetachInterstitial reads them in the same order, so a change here needs the same change there.
  interstitialIds_[0] = AttachOnMainThread(inter.loaded, &AdmobMediationManager::HandleInterstitialOnAdLoaded);
  interstitialIds_[1] =
      AttachOnMainThread(inter.failedToLoad, &AdmobMediationManager::HandleInterstitialOnAdFailedToLoad);
  interstitialIds_[2] = AttachOnMainThread(inter.opening, &AdmobMediationManager::HandleInterstitialOnAdOpened);
  interstitialIds_[3] = AttachOnMainThread(inter.closed, &AdmobMediationManager::HandleInterstitialOnAdClosed);

  rewardBasedVideo = Kits().ads->RewardedVideo();
  loadRewardedRequest();
  platform::kits::RewardedVideoAd& video = *rewardBasedVideo;
  // Slots are loaded, failed, rewarded, closed, matched by DetachRewarded. The rewarded signal
  // sits on the video itself, the other three in its events.
  rewardedIds_[0] = AttachOnMainThread(video.events.loaded, &AdmobMediationManager::HandleRewardBasedVideoLoaded);
  rewardedIds_[1] =
      AttachOnMainThread(video.events.failedToLoad, &AdmobMediationManager::HandleRewardBasedVideoFailedToLoad);
  rewardedIds_[2] = AttachOnMainThread(video.rewarded, &AdmobMediationManager::HandleRewardBasedVideoRewarded);
  rewardedIds_[3] = AttachOnMainThread(video.events.closed, &AdmobMediationManager::HandleRewardBasedVideoClosed);
  is_initialized = true;
}

// Requires a non-null interstitial; OnDestroyed tests it first.
void AdmobMediationManager::DetachInterstitial() {
  platform::kits::AdEvents& inter = interstitial->events;
  inter.loaded.Detach(interstitialIds_[0]);
  inter.failedToLoad.Detach(interstitialIds_[1]);
  inter.opening.Detach(interstitialIds_[2]);
  inter.closed.Detach(interstitialIds_[3]);
}

// Requires a non-null rewardBasedVideo, tested by OnDestroyed as well.
void AdmobMediationManager::DetachRewarded() {
  platform::kits::RewardedVideoAd& video = *rewardBasedVideo;
  video.events.loaded.Detach(rewardedIds_[0]);
  video.events.failedToLoad.Detach(rewardedIds_[1]);
  video.rewarded.Detach(rewardedIds_[2]);
  video.events.closed.Detach(rewardedIds_[3]);
}

void AdmobMediationManager::loadInterestitialRequest() {
  // A new request is built for each load, so a consent change since the last one is picked up.
  inter_request = BuildRequest();
  interstitial->Load(inter_request);
  log("Requesting Interetitial Ad");
}

void AdmobMediationManager::loadRewardedRequest() {
  rewarded_request = BuildRequest();
  // The ad unit is passed with every load here, whereas the interstitial receives its unit once,
  // on creation.
  rewardBasedVideo->Load(rewarded_request, RewardedID);
  log("Requesting Rewarded Ad");
}

// Ads loaded while consent held would still be shown after the refusal: each is asked for again.
void AdmobMediationManager::ReloadAfterRefusal() {
  // The tests skip ads not created yet; LoadBanner makes the same test for banners that are not on
  // screen. All four requests are rebuilt with the refusal in m_consent.
  if (interstitial) loadInterestitialRequest();
  if (rewardBasedVideo) loadRewardedRequest();
  LoadBanner(bannerView, banner_request);
  LoadBanner(bigBannerView, bigBannerView_request);
}

void AdmobMediationManager::LoadBanner(Banner& banner, AdRequest& requestField) {
  // An empty view means the banner was never shown or has been torn down, so a consent change does
  // not bring it back.
  if (!banner.view) return;
  requestField = BuildRequest();
  banner.view->Load(requestField);
}

// Requires a non-null view; callers test it. The handlers are detached while the view still
// exists, because the signals belong to it.
void AdmobMediationManager::TearDown(Banner& banner) {
  banner.view->events.loaded.Detach(banner.loadedId);
  banner.view->events.failedToLoad.Detach(banner.failedId);
  banner.view->Hide();
  banner.view->Destroy();
  // Cleared so that a later hide does not tear the same view down again.
  banner.view.reset();
}

void AdmobMediationManager::ReplaceBanner(Banner& banner, const std::string& adUnit, platform::kits::AdSize size,
                                          platform::kits::BannerPlacement placement, BannerHandler onLoaded,
                                          BannerFailHandler onFailed, AdRequest& requestField) {
  // The old view goes first, since the new view and ids overwrite the only record of it.
  if (banner.view) TearDown(banner);
  banner.view = Kits().ads->CreateBanner(adUnit, size, placement);
  // Both handlers are attached before the load starts, so a quick result cannot arrive unheard.
  banner.loadedId = AttachOnMainThread(banner.view->events.loaded, onLoaded);
  banner.failedId = AttachOnMainThread(banner.view->events.failedToLoad, onFailed);
  LoadBanner(banner, requestField);
}

void AdmobMediationManager::showBanner() {
  ReplaceBanner(bannerView, BannerID, platform::kits::AdSize::Smart(),
                platform::kits::BannerPlacement::At(platform::kits::AdPosition::Top),
                &AdmobMediationManager::HandleOnBannerAdLoaded, &AdmobMediationManager::HandleOnBannerAdFailedToLoad,
                banner_request);
}

void AdmobMediationManager::ShowLargeBanner(int width, int height, int posX, int posY) {
  ReplaceBanner(bigBannerView, BigBannerID, platform::kits::AdSize::Custom(width, height),
                platform::kits::BannerPlacement::Custom(posX, posY), &AdmobMediationManager::HandleOnBigBannerAdLoaded,
                &AdmobMediationManager::HandleOnBigBannerAdFailedToLoad, bigBannerView_request);
}

void AdmobMediationManager::hideBanner() {
  if (bannerView.view) TearDown(bannerView);
}

void AdmobMediationManager::hideBigBanner() {
  if (bigBannerView.view) TearDown(bigBannerView);
}

void AdmobMediationManager::showInterstitialAd() {
  // Covers the time before the SDK has finished starting, when there is no ad object to ask.
  if (!interstitial) {
    log("Ads are not initialised yet: no interstitial.");
    return;
  }
  if (interstitial->IsLoaded()) {
    interstitial->Show();
    return;
  }
  // Nothing is shown when this load completes: its handler only logs, so the player sees an ad at
  // a later call.
  log("Interestitial Ad is not Loaded.");
  loadInterestitialRequest();
}

bool AdmobMediationManager::showRewardedAd(platform::Component* callingScript) {
  // Returns false both before initialisation and while no video is loaded; in the second case a
  // load is started so that a later call can succeed.
  if (!rewardBasedVideo) {
    log("Ads are not initialised yet: no rewarded video.");
    return false;
  }
  if (!rewardBasedVideo->IsLoaded()) {
    log("Cant Show Rewarded Video, Ad not Loaded Yet.");
    loadRewardedRequest();
    return false;
  }
  if (callingScript) {
    // Component and RewardedVideoListenrer are separate types, so dynamic_cast finds out at run
    // time whether this component implements both. If not, null is recorded and the video still
    // plays, but HandleRewardBasedVideoRewarded has nobody to call.
    bool listens = dynamic_cast<RewardedVideoListenrer*>(callingScript) != nullptr;
    RewardedcallbackObj = listens ? platform::Ref<platform::Component>(callingScript) : nullptr;
  }
  // The listener is recorded before the show, so it is in place when the reward event comes.
  rewardBasedVideo->Show();
  return true;
}

void AdmobMediationManager::HandleOnBannerAdLoaded() { log("HandleBannerAdLoaded event received"); }

void AdmobMediationManager::HandleOnBannerAdFailedToLoad(const AdError& args) {
  log("HandleBannerFailedToReceiveAd event received with message: " + args.message);
}

void AdmobMediationManager::HandleOnBigBannerAdLoaded() { log("HandleBigBannerAdLoaded event received"); }

void AdmobMediationManager::HandleOnBigBannerAdFailedToLoad(const AdError& args) {
  log("HandleBigBannerFailedToReceiveAd event received with message: " + args.message);
}

void AdmobMediationManager::HandleInterstitialOnAdLoaded() { log("HandleAdLoaded event received"); }

void AdmobMediationManager::HandleInterstitialOnAdFailedToLoad(const AdError& args) {
  log("HandleFailedToReceiveAd event received with message: " + args.message);
}

void AdmobMediationManager::HandleInterstitialOnAdOpened() { log("HandleAdOpened event received"); }

void AdmobMediationManager::HandleInterstitialOnAdClosed() {
  log("HandleAdClosed event received");
  // An interstitial can be shown once, so the next one is requested as soon as this one closes.
  loadInterestitialRequest();
}

void AdmobMediationManager::HandleRewardBasedVideoLoaded() { log("HandleRewardBasedVideoLoaded event received"); }

void AdmobMediationManager::HandleRewardBasedVideoFailedToLoad(const AdError& args) {
  log("HandleRewardBasedVideoFailedToLoad event received with message: " + args.message);
}

void AdmobMediationManager::HandleRewardBasedVideoRewarded(const platform::kits::Reward&) {
  log("Rewarded Video Complete User Shall be rewarded");
  // A listener whose object was destroyed since the show reads as none.
  auto* listener = dynamic_cast<RewardedVideoListenrer*>(RewardedcallbackObj.get());
  if (!listener) {
    log("Call Back Object is Null, Cant Reward Users. Needs a Fix in Code.");
    return;
  }
  // The reward is granted before the next video is requested.
  listener->RewardedVideoComplete();
  loadRewardedRequest();
}

void AdmobMediationManager::HandleRewardBasedVideoClosed() { log("HandleRewardBasedVideoClosed event received"); }

// The registered names are string literals, so renaming a member does not change them.
// ShowLargeBanner and showRewardedAd are not registered; they are reached by direct calls such as
// those in AdsUtility.
void AdmobMediationManager::Register() {
  platform::types()
      .Add<AdmobMediationManager>("AdmobMediationManager")
      .Field("AppID", &AdmobMediationManager::AppID)
      .Field("BannerID", &AdmobMediationManager::BannerID)
      .Field("BigBannerID", &AdmobMediationManager::BigBannerID)
      .Field("InterestitialID", &AdmobMediationManager::InterestitialID)
      .Field("RewardedID", &AdmobMediationManager::RewardedID)
      .Field("m_consent", &AdmobMediationManager::m_consent)
      .Field("is_initialized", &AdmobMediationManager::is_initialized)
      .Op("initilaizeAds", &AdmobMediationManager::initilaizeAds)
      .Op("showBanner", &AdmobMediationManager::showBanner)
      .Op("hideBanner", &AdmobMediationManager::hideBanner)
      .Op("hideBigBanner", &AdmobMediationManager::hideBigBanner)
      .Op("showInterstitialAd", &AdmobMediationManager::showInterstitialAd);
}
