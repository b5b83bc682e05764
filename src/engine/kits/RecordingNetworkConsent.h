#pragma once
// The networks' consent setters on desktop, where no network SDK runs: each records the last value
// it was given and the order of the calls. Tests use it as the fake too.
#include "engine/kits/NetworkConsent.h"

#include <optional>
#include <string>
#include <vector>

namespace platform::kits {

class RecordingNetworkConsent final : public NetworkConsent {
public:
  void SetFirstNetworkConsent(bool consent) override;
  void SetSecondNetworkGdprRequired(bool required) override;
  void SetSecondNetworkConsentString(const std::string& consent) override;
  void SetThirdNetworkConsentStatus(ConsentStatus status) override;

  std::optional<bool> firstNetworkConsent;            // last value, empty until set
  std::optional<bool> secondNetworkGdprRequired;      // last value, empty until set
  std::optional<std::string> secondNetworkConsentString;  // last value, empty until set
  std::optional<ConsentStatus> thirdNetworkStatus;    // last value, empty until set
  /// Every call in order, as "first.consent=true", "second.gdprRequired=false",
  /// "second.consentString=1", "third.status=accepted".
  std::vector<std::string> calls;
};

}  // namespace platform::kits
