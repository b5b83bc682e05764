#pragma once
// A recording ads SDK for tests: no thread and no timing. It records every object, load and show;
// a test finishes loads and raises events itself (Fill, Fail, Open, Close, Reward), on whichever
// thread it likes, one thread at a time.
#include "engine/kits/AdsSdk.h"

#include <memory>
#include <string>
#include <vector>

namespace platform::kits {

/// Recording state and event helpers shared by the fake ad formats.
template <class Interface>
class FakeAd : public Interface {
public:
  bool IsLoaded() const override { return loaded; }

  /// Finishes the latest load with an ad: IsLoaded turns true, then `loaded` fires.
  void Fill() {
    loaded = true;
    this->events.loaded.Fire();
  }
  /// Finishes the latest load without an ad: `failedToLoad` fires with `message`.
  void Fail(const std::string& message = "No fill") {
    loaded = false;
    this->events.failedToLoad.Fire(AdError{message});
  }
  /// Raises `opening`.
  void Open() { this->events.opening.Fire(); }
  /// Raises `closed`.
  void Close() { this->events.closed.Fire(); }

  std::vector<AdRequest> requests;   // every load, in order
  bool loaded = false;               // what IsLoaded reports
  int shows = 0;                     // Show calls
};

class FakeBannerView final : public FakeAd<BannerView> {
public:
  FakeBannerView(std::string unit, AdSize adSize, BannerPlacement at)
      : adUnitId(std::move(unit)), size(adSize), placement(at) {}

  void Load(const AdRequest& request) override { requests.push_back(request); }
  void Show() override {
    ++shows;
    hidden = false;
  }
  void Hide() override {
    ++hides;
    hidden = true;
  }
  void Destroy() override { ++destroys; }

  std::string adUnitId;
  AdSize size;
  BannerPlacement placement;
  bool hidden = false;
  int hides = 0;
  int destroys = 0;
};

class FakeInterstitialAd final : public FakeAd<InterstitialAd> {
public:
  explicit FakeInterstitialAd(std::string unit) : adUnitId(std::move(unit)) {}

  void Load(const AdRequest& request) override { requests.push_back(request); }
  /// Counts the show and uses the loaded ad up; raises nothing.
  void Show() override {
    ++shows;
    loaded = false;
  }
  void Destroy() override { ++destroys; }

  std::string adUnitId;
  int destroys = 0;
};

class FakeRewardedVideoAd final : public FakeAd<RewardedVideoAd> {
public:
  void Load(const AdRequest& request, const std::string& adUnitId) override {
    requests.push_back(request);
    adUnitIds.push_back(adUnitId);
  }
  /// Counts the show and uses the loaded video up; raises nothing.
  void Show() override {
    ++shows;
    loaded = false;
  }
  /// Raises `rewarded` as a video watched to its end does.
  void Reward(const std::string& type = "coins", double amount = 1) { rewarded.Fire(kits::Reward{type, amount}); }

  std::vector<std::string> adUnitIds;   // the ad unit of every load, in order
};

class FakeAdsSdk final : public AdsSdk {
public:
  void Initialize(InitCallback onComplete) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           BannerPlacement placement) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedVideoAd> RewardedVideo() override { return rewarded; }

  /// Runs the callbacks of every Initialize call not completed yet, in order.
  void CompleteInitialization();

  int initializeCalls = 0;
  std::vector<InitCallback> pendingInitializations;
  std::vector<std::shared_ptr<FakeBannerView>> banners;              // every banner created, in order
  std::vector<std::shared_ptr<FakeInterstitialAd>> interstitials;    // every interstitial created
  std::shared_ptr<FakeRewardedVideoAd> rewarded = std::make_shared<FakeRewardedVideoAd>();
};

}  // namespace platform::kits
