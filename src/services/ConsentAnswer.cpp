/*
 * Saves the player's consent answer and forwards it to the ad networks as two separate steps:
 * storing notifies no network, and telling the networks stores nothing.
 */
#include "services/ConsentAnswer.h"

#include "platform/kits/Kits.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/ConsentScript.h"

void ConsentAnswer::Store(bool accepted) {
  // The two keys use different scales: a 1 here is a refusal, while a 1 under "ConsentAccepted" is
  // an acceptance.
  platform::Prefs().SetInt("ConsentValue", accepted ? 2 : 1);
  platform::Prefs().SetInt("ConsentAccepted", accepted ? 1 : 0);
  if (!accepted) ConsentScript::consentValue = false;
}

void ConsentAnswer::TellNetworks(bool consent) {
  platform::kits::NetworkConsent& networks = *platform::kits::Kits().networkConsent;
  networks.SetFirstNetworkConsent(consent);
  networks.SetSecondNetworkGdprRequired(consent);
  networks.SetThirdNetworkConsentStatus(consent ? platform::kits::ConsentStatus::Accepted
                                                : platform::kits::ConsentStatus::Denied);
  networks.SetSecondNetworkConsentString(consent ? "1" : "0");
}
