#include "game/services/ConsentAnswer.h"

#include "engine/base/Log.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/ConsentScript.h"

#include <string>

void ConsentAnswer::Store(bool accepted) {
  platform::Prefs().SetInt("ConsentValue", accepted ? 2 : 1);
  platform::Prefs().SetInt("ConsentAccepted", accepted ? 1 : 0);
  if (!accepted) ConsentScript::consentValue = false;
}

void ConsentAnswer::Reconcile() {
  platform::PreferenceStore& prefs = platform::Prefs();
  const int value = prefs.GetInt("ConsentValue", 0);
  const bool acceptedByDialog = prefs.GetInt("ConsentAccepted", 0) == 1;
  if (value == 0 && acceptedByDialog) {
    prefs.SetInt("ConsentValue", 2);
  } else if ((value == 2 && !acceptedByDialog) || (value == 1 && acceptedByDialog)) {
    platform::log::Info("The stored consent answers disagree (ConsentValue " + std::to_string(value) +
                        ", ConsentAccepted " + std::to_string(prefs.GetInt("ConsentAccepted", 0)) +
                        "): the player is asked again");
    prefs.DeleteKey("ConsentValue");
    prefs.DeleteKey("ConsentAccepted");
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
