#pragma once
// What a stand-in for the ads SDK was asked to do: every load and every show, with the ad's format,
// its ad unit and the extras of its request, so a player or a test can see whether the requests
// asked for personalised ads. Every variant of the stand-in reports through this interface.
#include "engine/kits/AdPlacement.h"

#include <map>
#include <string>

namespace platform::kits {

enum class AdFormat { Banner, Interstitial, RewardedVideo };

/// One call made on an ad object.
struct AdCall {
  enum class Kind { Load, Show };

  Kind kind = Kind::Load;
  AdFormat format = AdFormat::Banner;
  std::string adUnitId;
  /// The request's extras; for a show, those of the load whose ad is shown.
  std::map<std::string, std::string, std::less<>> extras;
  /// Banners only: the size the view was made with.
  AdSize size;
  /// Shows only: whether an ad went on screen (a show with nothing loaded shows nothing).
  bool shown = false;
};

class AdCallLog {
public:
  virtual ~AdCallLog() = default;
  /// Called on the thread that made the call, as it is made.
  virtual void Record(const AdCall& call) = 0;
};

}  // namespace platform::kits
