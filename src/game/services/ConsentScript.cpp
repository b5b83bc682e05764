/*
 * Turns the player's consent answer into three effects: a stored value, the ad start and a message
 * to the mediated networks. At start the two stored keys are reconciled and read; a stored
 * acceptance starts the SDKs without asking, anything else shows the dialog. The dialog's two
 * handlers store the answer first, then go through the same SDK step and hide the dialog.
 */
#include "game/services/ConsentScript.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/AdmobMediationManager.h"
#include "game/services/ConsentAnswer.h"
#include "game/services/ServicePrefKeys.h"

using platform::kits::Kits;

bool ConsentScript::consentValue = false;

void ConsentScript::OnStarted() {
  // Runs before the key is read below, since it may remove both keys; the read then yields its
  // default 0 and the player is asked.
  ConsentAnswer::Reconcile();
  const std::vector<platform::ObjectId>& children = object().children();
  // An object without children leaves the reference empty, and the checks below then skip showing
  // and hiding.
  consentDailouge = children.empty() ? nullptr : platform::ObjectRef::FromParts(children.front());
  consentValue = platform::Prefs().GetInt(Velkaro::kConsentAcceptedKey, 0) == 1;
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
  ConsentAnswer::Store(true);
  InitilizedSDKs(true);
  if (consentDailouge) consentDailouge->SetActive(false);
}

void ConsentScript::No() {
  ConsentAnswer::Store(false);
  InitilizedSDKs(false);
  if (consentDailouge) consentDailouge->SetActive(false);
}

void ConsentScript::InitilizedSDKs(bool consent) {
  // Without a manager the ad start is skipped, but the networks are still told the answer.
  if (AdmobMediationManager* manager = AdmobMediationManager::Instance()) manager->initilaizeAds(consent);
  ConsentAnswer::TellNetworks(consent);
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
