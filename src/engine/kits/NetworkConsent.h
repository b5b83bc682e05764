#pragma once
// The consent setters of the three ad networks the ads SDK mediates.
#include <string>

namespace platform::kits {

/// The third network's consent status.
enum class ConsentStatus { Accepted, Denied };

class NetworkConsent {
public:
  virtual ~NetworkConsent() = default;
  /// First network: its GDPR consent metadata.
  virtual void SetFirstNetworkConsent(bool consent) = 0;
  /// Second network: whether it treats the user as under GDPR.
  virtual void SetSecondNetworkGdprRequired(bool required) = 0;
  /// Second network: its GDPR consent string ("1" given, "0" refused).
  virtual void SetSecondNetworkConsentString(const std::string& consent) = 0;
  /// Third network: its consent status.
  virtual void SetThirdNetworkConsentStatus(ConsentStatus status) = 0;
};

}  // namespace platform::kits
