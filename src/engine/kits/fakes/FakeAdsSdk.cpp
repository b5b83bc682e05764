/*
 * Keeps each created ad and each initialisation callback in public lists, so a test can inspect
 * them and decide when initialisation completes.
 */
#include "engine/kits/fakes/FakeAdsSdk.h"

namespace platform::kits {

void FakeAdsSdk::Initialize(InitCallback onComplete) {
  ++initializeCalls;
  pendingInitializations.push_back(std::move(onComplete));
}

std::shared_ptr<BannerView> FakeAdsSdk::CreateBanner(const std::string& adUnitId, AdSize size,
                                                     BannerPlacement placement) {
  banners.push_back(std::make_shared<FakeBannerView>(adUnitId, size, placement));
  return banners.back();
}

std::shared_ptr<InterstitialAd> FakeAdsSdk::CreateInterstitial(const std::string& adUnitId) {
  interstitials.push_back(std::make_shared<FakeInterstitialAd>(adUnitId));
  return interstitials.back();
}

void FakeAdsSdk::CompleteInitialization() {
  std::vector<InitCallback> pending;
  // Swapped out first, so a callback that calls Initialize again queues for the next completion
  // and leaves this loop's list alone.
  pending.swap(pendingInitializations);
  for (auto& callback : pending) {
    if (callback) callback(InitStatus{});
  }
}

}  // namespace platform::kits
