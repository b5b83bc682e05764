/*
 * Keeps one consent answer under two preference keys, a three-state value and an accepted flag,
 * and passes it on to the mediated networks. Store writes both keys together; Reconcile repairs or
 * clears pairs that do not match and has to run before the value is read.
 */
#include "game/services/ConsentAnswer.h"

#include "engine/base/Log.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/ConsentScript.h"
#include "game/services/ServicePrefKeys.h"

#include <string>

using Velkaro::kConsentAcceptedKey;
using Velkaro::kConsentValueKey;

void ConsentAnswer::Store(bool accepted) {
  platform::Prefs().SetInt(kConsentValueKey, accepted ? 2 : 1);
  platform::Prefs().SetInt(kConsentAcceptedKey, accepted ? 1 : 0);
  // Only a refusal is carried over to ConsentScript; an acceptance leaves its flag as it was.
  if (!accepted) ConsentScript::consentValue = false;
}

void ConsentAnswer::Reconcile() {
  platform::PreferenceStore& prefs = platform::Prefs();
  const int value = prefs.GetInt(kConsentValueKey, 0);
  const bool acceptedByDialog = prefs.GetInt(kConsentAcceptedKey, 0) == 1;
  // Accepted flag 1 with no value means that only the flag was written, so the value becomes 2.
  if (value == 0 && acceptedByDialog) {
    prefs.SetInt(kConsentValueKey, 2);
  } else if ((value == 2 && !acceptedByDialog) || (value == 1 && acceptedByDialog)) {
    platform::log::Info("The stored consent answers disagree (" + std::string(kConsentValueKey) + " " +
                        std::to_string(value) + ", " + std::string(kConsentAcceptedKey) + " " +
                        std::to_string(prefs.GetInt(kConsentAcceptedKey, 0)) + "): the player is asked again");
    // Reached for value 2 with flag 0 and for value 1 with flag 1. Deleting both makes the value
    // read as 0, unanswered. The pairs 2 with 1, 1 with 0 and 0 with 0 are left alone.
    prefs.DeleteKey(kConsentValueKey);
    prefs.DeleteKey(kConsentAcceptedKey);
  }
}

void ConsentAnswer::TellNetworks(bool consent) {
  platform::kits::NetworkConsent& networks = *platform::kits::Kits().networkConsent;
  networks.SetFirstNetworkConsent(consent);
  networks.SetSecondNetworkGdprRequired(consent);
  networks.SetThirdNetworkConsentStatus(consent ? platform::kits::ConsentStatus::Accepted
                                                : platform::kits::ConsentStatus::Denied);
  networks.SetSecondNetworkConsentString(consent ? "1" : "0");
}
