/*
 * Decides at start whether the consent dialog is needed, and passes the player's answer to the ad
 * manager and the mediated networks. A stored acceptance is replayed at once with the dialog
 * hidden; otherwise the dialog opens and waits for one of the two answer handlers, which share the
 * same initialisation step. The links, the dialog and the handlers are registered by name.
 */
#include "services/ConsentScript.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/core/TypeRegistry.h"
#include "platform/kits/Kits.h"
#include "platform/prefs/PreferenceStore.h"
#include "services/AdmobMediationManager.h"

using platform::kits::Kits;

namespace {
constexpr const char* kConsentAcceptedKey = "ConsentAccepted";
}

// Shared by all instances, since ConsentAnswer clears it without having one; false until OnStarted
// reads a stored acceptance.
bool ConsentScript::consentValue = false;

void ConsentScript::OnStarted() {
  const std::vector<platform::ObjectId>& children = object().children();
  // The dialog is the first child, looked up anew at each start and replacing whatever the
  // registered field held. Without children it is null, hence the checks before each SetActive.
  consentDailouge = children.empty() ? nullptr : platform::ObjectRef::FromParts(children.front());
  // Only a stored 1 counts as consent, so a missing key and a stored 0 both bring up the dialog.
  consentValue = platform::Prefs().GetInt(kConsentAcceptedKey, 0) == 1;
  if (consentValue) {
    InitilizedSDKs(true);
    if (consentDailouge) consentDailouge->SetActive(false);
    return;
  }
  if (PrivacyPolicyLink.empty()) PrivacyPolicyLink = TempPrivacyPolicyLink;
  isConsentShown = true;
  if (consentDailouge) consentDailouge->SetActive(true);
}

void ConsentScript::Yes() {
  platform::Prefs().SetInt(kConsentAcceptedKey, 1);
  InitilizedSDKs(true);
  if (consentDailouge) consentDailouge->SetActive(false);
}

void ConsentScript::No() {
  InitilizedSDKs(false);
  if (consentDailouge) consentDailouge->SetActive(false);
}

void ConsentScript::InitilizedSDKs(bool consent) {
  // A missing ad manager is skipped, and the networks below still receive the answer.
  if (AdmobMediationManager* manager = AdmobMediationManager::Instance()) manager->initilaizeAds(consent);
  platform::kits::NetworkConsent& networks = *Kits().networkConsent;
  networks.SetFirstNetworkConsent(consent);
  networks.SetSecondNetworkGdprRequired(consent);
  networks.SetThirdNetworkConsentStatus(consent ? platform::kits::ConsentStatus::Accepted
                                                : platform::kits::ConsentStatus::Denied);
  networks.SetSecondNetworkConsentString(consent ? "1" : "0");
}

void ConsentScript::openPrivacyPolicy() { Kits().device->OpenUrl(PrivacyDocumentLink); }

void ConsentScript::openTermPolicy() { Kits().device->OpenUrl(TermConditionsLink); }

void ConsentScript::Register() {
  platform::types()
      .Add<ConsentScript>("ConsentScript")
      .Field("PrivacyPolicyLink", &ConsentScript::PrivacyPolicyLink)
      .Field("TempPrivacyPolicyLink", &ConsentScript::TempPrivacyPolicyLink)
      .Field("PrivacyDocumentLink", &ConsentScript::PrivacyDocumentLink)
      .Field("TermConditionsLink", &ConsentScript::TermConditionsLink)
      .Field("consentDailouge", &ConsentScript::consentDailouge)
      .Field("isConsentShown", &ConsentScript::isConsentShown)
      .Op("Yes", &ConsentScript::Yes)
      .Op("No", &ConsentScript::No)
      .Op("openPrivacyPolicy", &ConsentScript::openPrivacyPolicy)
      .Op("openTermPolicy", &ConsentScript::openTermPolicy)
      .Op("InitilizedSDKs", &ConsentScript::InitilizedSDKs);
}
