#pragma once
// The desktop stand-in for the ads SDK. It initialises, loads and shows on a thread of its own and
// raises every callback and event there, like a real SDK. Loads fill or fail by a seeded draw
// against the fill rate after the load latency. What it shows is a set of overlays the renderer
// draws (Overlays); the window and input scripts close or tap them (TapClose, TapThrough).
// Every ad is labelled as a test ad. Every load and show is told to an AdCallLog.
#include "engine/kits/AdCallLog.h"
#include "engine/kits/AdOverlays.h"
#include "engine/kits/AdsSdk.h"
#include "engine/kits/AdsSimulatorSettings.h"
#include "engine/kits/ScreenMetrics.h"

#include <memory>
#include <thread>

namespace platform::kits {

class AdsSimulatorCore;

class SimulatedAdsSdk final : public AdsSdk {
public:
  /// `calls`, when given, hears every load and show and must outlive the SDK and its ad objects.
  explicit SimulatedAdsSdk(const AdsSimulatorSettings& settings = {}, AdCallLog* calls = nullptr);
  /// Stops the SDK's thread; events still due are dropped. Ad objects kept elsewhere go quiet.
  ~SimulatedAdsSdk() override;
  SimulatedAdsSdk(const SimulatedAdsSdk&) = delete;
  SimulatedAdsSdk& operator=(const SimulatedAdsSdk&) = delete;

  void Initialize(InitCallback onComplete) override;
  std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                           BannerPlacement placement) override;
  std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) override;
  std::shared_ptr<RewardedVideoAd> RewardedVideo() override;

  /// The window size and density banner rectangles are placed for. Any thread.
  void SetScreen(const ScreenMetrics& screen);
  /// What is on screen now: visible banners and the full-screen card. Any thread.
  AdOverlays Overlays() const;
  /// Closes the full-screen ad; a rewarded video closed before its end pays nothing. False when
  /// no full-screen ad is up.
  bool TapClose();
  /// A tap at window pixel (`xPx`, `yPx`): on the full-screen ad or a visible banner it raises the
  /// ad's leaving-application events (nothing is opened). False when the tap hit no ad.
  bool TapThrough(int xPx, int yPx);
  /// The thread every callback and event runs on.
  std::thread::id CallbackThread() const;

private:
  std::shared_ptr<AdsSimulatorCore> core_;
  std::shared_ptr<RewardedVideoAd> rewarded_;
};

}  // namespace platform::kits
