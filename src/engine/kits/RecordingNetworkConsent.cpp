/*
 * Each setter overwrites its own last value and appends a text line to one shared list, so the
 * order across networks survives even when a value is set twice.
 */
#include "engine/kits/RecordingNetworkConsent.h"

namespace platform::kits {
namespace {

const char* Text(bool value) { return value ? "true" : "false"; }

}  // namespace

void RecordingNetworkConsent::SetFirstNetworkConsent(bool consent) {
  firstNetworkConsent = consent;
  // The std::string makes this a concatenation; two C strings cannot be added.
  calls.push_back(std::string("first.consent=") + Text(consent));
}

void RecordingNetworkConsent::SetSecondNetworkGdprRequired(bool required) {
  secondNetworkGdprRequired = required;
  calls.push_back(std::string("second.gdprRequired=") + Text(required));
}

void RecordingNetworkConsent::SetSecondNetworkConsentString(const std::string& consent) {
  secondNetworkConsentString = consent;
  calls.push_back("second.consentString=" + consent);
}

void RecordingNetworkConsent::SetThirdNetworkConsentStatus(ConsentStatus status) {
  thirdNetworkStatus = status;
  // The parentheses are needed because + binds tighter than the conditional operator.
  calls.push_back(std::string("third.status=") + (status == ConsentStatus::Accepted ? "accepted" : "denied"));
}

}  // namespace platform::kits
