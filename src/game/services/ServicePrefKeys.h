#pragma once
// The preference keys the ad and consent services write, each spelled once. Stored files of earlier
// versions hold these exact names, so a key is never renamed.
#include <string_view>

namespace Velkaro {

/// int, 1 = ads removed for good; default 0.
inline constexpr std::string_view kRemoveAdsKey = "RemoveAds";
/// int, the consent dialog's answer: 0 unanswered, 1 declined, 2 accepted; default 0.
inline constexpr std::string_view kConsentValueKey = "ConsentValue";
/// int, the Yes/No consent screen's answer: 1 accepted, anything else not; default 0.
inline constexpr std::string_view kConsentAcceptedKey = "ConsentAccepted";

}  // namespace Velkaro
