#pragma once
// The mobile ads SDK as the game's ad manager sees it: initialisation, banner views, an interstitial
// and the one rewarded-video object of the process. Loads and shows return at once; their outcome
// arrives as events, which a real SDK raises on a thread of its own: handlers must hand game work
// over to the main thread themselves (platform::MainThread()).
#include "engine/kits/AdPlacement.h"
#include "engine/kits/AdRequest.h"
#include "engine/kits/Signal.h"

#include <functional>
#include <memory>
#include <string>

namespace platform::kits {

/// What the SDK reports when it has initialised.
struct InitStatus {
  bool ready = true;
};

/// Why a load failed.
struct AdError {
  std::string message;
};

/// What a rewarded video paid out.
struct Reward {
  std::string type;
  double amount = 0;
};

/// Events every ad format raises, on the SDK's thread.
struct AdEvents {
  Signal<> loaded;                        // a load filled
  Signal<const AdError&> failedToLoad;    // a load found no ad or failed
  Signal<> opening;                       // the ad covers the game (full-screen) or was tapped (banner)
  Signal<> closed;                        // the ad is gone and the game is back
  Signal<> leavingApplication;            // a tap on the ad sent the player out of the game
};

/// Common part of every ad object.
class Ad {
public:
  virtual ~Ad() = default;
  /// True when a filled load waits to be shown (a banner: is loaded).
  virtual bool IsLoaded() const = 0;

  AdEvents events;
};

/// A banner view: visible from the moment a load fills until it is hidden or destroyed.
class BannerView : public Ad {
public:
  /// Loads `request` into the view, replacing any earlier load.
  virtual void Load(const AdRequest& request) = 0;
  /// Shows the view again after Hide.
  virtual void Show() = 0;
  /// Takes the view off the screen; it keeps its ad.
  virtual void Hide() = 0;
  /// Removes the view for good; later calls do nothing.
  virtual void Destroy() = 0;
};

/// A full-screen interstitial for one ad unit; each loaded ad shows once.
class InterstitialAd : public Ad {
public:
  /// Loads `request`, replacing any earlier load.
  virtual void Load(const AdRequest& request) = 0;
  /// Shows the loaded ad; does nothing when none is loaded or another full-screen ad is up.
  virtual void Show() = 0;
  /// Releases the object; later calls do nothing.
  virtual void Destroy() = 0;
};

/// The process-wide rewarded video: pays its reward only when watched to the end.
class RewardedVideoAd : public Ad {
public:
  /// Loads `request` for the ad unit `adUnitId`, replacing any earlier load.
  virtual void Load(const AdRequest& request, const std::string& adUnitId) = 0;
  /// Starts the loaded video; does nothing when none is loaded or another full-screen ad is up.
  virtual void Show() = 0;

  Signal<> started;                 // the video began playing
  Signal<const Reward&> rewarded;   // the video was watched to its end
};

class AdsSdk {
public:
  using InitCallback = std::function<void(const InitStatus&)>;

  virtual ~AdsSdk() = default;
  /// Starts the SDK; `onComplete` runs once on the SDK's thread when it is ready. Each call calls back.
  virtual void Initialize(InitCallback onComplete) = 0;
  /// A new banner view for `adUnitId`; it shows nothing until a load fills.
  virtual std::shared_ptr<BannerView> CreateBanner(const std::string& adUnitId, AdSize size,
                                                   BannerPlacement placement) = 0;
  /// A new interstitial for `adUnitId`.
  virtual std::shared_ptr<InterstitialAd> CreateInterstitial(const std::string& adUnitId) = 0;
  /// The one rewarded-video object of the process: every call returns the same object.
  virtual std::shared_ptr<RewardedVideoAd> RewardedVideo() = 0;
};

}  // namespace platform::kits
