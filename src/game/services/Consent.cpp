/*
 * Drives the consent dialog from its start to the player's answer and then starts what depends on
 * it. OnStarted reconciles the stored answers, prepares the dialog and, if acceptance is already
 * stored, hides it and starts the services at once. Otherwise ConsentAccepted or ConsentDeclined
 * stores the answer, hides the dialog, starts the services and informs the networks. Two static
 * flags outlive a single dialog: firstRunOnly and thirdPartiesStarted, both reset by AppQuitting.
 */
#include "game/services/Consent.h"

#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/services/AdmobMediationManager.h"
#include "game/services/ConsentAnswer.h"
#include "game/services/PolicyText.h"
#include "game/services/ServicePrefKeys.h"

#include <algorithm>
#include <functional>
#include <memory>
#include <optional>

using platform::kits::Kits;

namespace {

// These values are stored in the preferences, and ConsentAnswer::Store writes the same 1 and 2 as
// literals, so both places must change together.
constexpr int kDeclined = 1;
constexpr int kAccepted = 2;

// Made once and handed to every initialisation of the social SDK.
const std::function<void()>& ActivateAppCallback() {
  // A function-local static is built at the first call, and the returned reference stays valid for
  // later ones.
  static const std::function<void()> callback = [] { Kits().social->ActivateApp(); };
  return callback;
}

void SetActive(const platform::ObjectRef& button) {
  // A reference that is unset, or whose object is gone, is skipped, so a dialog may lack a button.
  if (platform::SceneObject* object = button.get()) object->SetActive(true);
}

// A free function, so that the static AppQuitting can use the prefix without a Consent object.
void LogLine(const std::string& msg) { platform::log::Info("ConsentLog:" + msg); }

// Why a policy download failed, on one log line: the reason may quote the server.
std::string DownloadFailure(const platform::kits::DownloadResult& download) {
  std::string reason = download.error;
  // The SDK's own error text wins, then the HTTP status, then a fixed phrase, so the log line is
  // never left without a reason.
  if (reason.empty()) {
    reason = download.httpStatus != 0 ? "HTTP status " + std::to_string(download.httpStatus) : "no reason given";
  }
  reason = WithoutControlCharacters(reason);
  // Line breaks still present would split the entry over several lines.
  std::replace(reason.begin(), reason.end(), '\n', ' ');
  return reason;
}

}  // namespace

bool Consent::firstRunOnly = true;
bool Consent::thirdPartiesStarted = false;

void Consent::log(const std::string& msg) { LogLine(msg); }

int Consent::getConsentValue() {
  int value = platform::Prefs().GetInt(Velkaro::kConsentValueKey, 0);
  log("Consent Value is " + std::to_string(value));
  return value;
}

void Consent::setContentValue(int status) {
  // Any status other than kAccepted is stored as a refusal.
  ConsentAnswer::Store(status == kAccepted);
  log("Consent Set to Status.");
}

void Consent::OnStarted() {
  // Must come before the first getConsentValue, since it may fill in or delete the value read
  // below.
  ConsentAnswer::Reconcile();
  if (Heading) Heading->SetText("Consent Required!");
  appPackage = Kits().device->AppIdentifier();
  // True at the first start in this process and, later, whenever a refusal is stored. The flag is
  // tested first, so the preference is not read on a first start.
  if (firstRunOnly || getConsentValue() == kDeclined) {
    firstRunOnly = false;
    // Online, the text and the buttons come from getTextFromWeb, which the scene starts.
    if (!Kits().device->IsInternetReachable()) ShowPolicy(PolicyText);
  }
  // A stored acceptance needs no question: the dialog hides itself, even if its text was set just
  // above. A stored refusal does not start the services here; they wait for a new answer.
  if (getConsentValue() == kAccepted) {
    object().SetActive(false);
    InitEveryThingAfterConsent(getConsentValue());
  }
}

void Consent::enableAllButtons() {
  SetActive(AcceptButton);
  SetActive(DeclineButton);
  SetActive(PrivacyPolicyButton);
}

void Consent::ShowPolicy(const std::string& text) {
  if (mText) mText->SetText(text);
  enableAllButtons();
}

void Consent::ConsentAccepted() {
  setContentValue(kAccepted);
  object().SetActive(false);
  InitEveryThingAfterConsent(kAccepted);
  ConsentAnswer::TellNetworks(true);
  log("Consent Accepted.");
}

void Consent::ConsentDeclined() {
  setContentValue(kDeclined);
  object().SetActive(false);
  InitEveryThingAfterConsent(kDeclined);
  ConsentAnswer::TellNetworks(false);
  log("Consent Declined.");
}

void Consent::InitEveryThingAfterConsent(int ConsentValue) {
  // A value other than the two answers leaves the ads untouched; only the social SDK is started.
  if (ConsentValue == kAccepted || ConsentValue == kDeclined) {
    bool consent = ConsentValue == kAccepted;
    // Without a manager in the scenes the ads are skipped and the rest still starts.
    if (AdmobMediationManager* manager = AdmobMediationManager::Instance()) manager->initilaizeAds(consent);
    log(consent ? "Status is True" : "Status is False");
  }
  // From now on AppResumed may activate the social SDK again.
  thirdPartiesStarted = true;
  initializeThirdParties();
  log("Init with Value: " + std::to_string(ConsentValue));
}

void Consent::initializeThirdParties() {
  platform::kits::SocialSdk& social = *Kits().social;
  if (social.IsInitialized()) {
    social.ActivateApp();
  } else {
    // Activation has to wait for the initialisation, so it is handed over as the callback; an SDK
    // that is already up is activated directly.
    social.Initialize(ActivateAppCallback());
  }
}

// Before an answer nothing is told to the social SDK, not even that the app came back.
void Consent::AppResumed() {
  if (thirdPartiesStarted) initializeThirdParties();
}

void Consent::AppQuitting() {
  // Still true means that no dialog has started since the process began or since the last quit, so
  // there is nothing to reset.
  if (firstRunOnly) return;
  firstRunOnly = true;
  thirdPartiesStarted = false;
  LogLine("Consent Destroyed.");
}

void Consent::PrivacyPolicy() { Kits().device->OpenUrl(privacyLink); }

void Consent::getTextFromWeb() { StartRoutine(GetTextFromWWW()); }

platform::Routine Consent::GetTextFromWWW() {
  // The download may answer after this component is gone: it writes only into shared state.
  auto answer = std::make_shared<std::optional<platform::kits::DownloadResult>>();
  // The callback owns a share of the result, so the memory it writes to exists even if the routine
  // has ended.
  Kits().device->Download(privacyTextLink, [answer](const platform::kits::DownloadResult& result) { *answer = result; });
  // The wait captures no owning handle: g++ 12 mishandles owning captures in a co_await's temporaries.
  const std::optional<platform::kits::DownloadResult>* pending = answer.get();
  co_await platform::WaitUntil([pending] { return pending->has_value(); });
  // The first star dereferences the shared pointer, the second the optional, which holds a value
  // once the wait is over.
  const platform::kits::DownloadResult& download = **answer;
  if (!download.ok) {
    platform::log::Info("There was: " + DownloadFailure(download));
  } else if (std::string refusal = PolicyRefusal(download.body); !refusal.empty()) {
    platform::log::Info("The downloaded policy is not shown: " + refusal + "; the built-in text is");
  } else {
    // Overwrites the member, so a later download that fails or is refused shows this text again.
    PolicyText = ShownPolicy(WithoutControlCharacters(download.body));
  }
  // Reached on all three branches: the buttons must appear even after a failed download, or the
  // player could not answer.
  ShowPolicy(PolicyText);
}

// These names are literals and stay as they are when a member is renamed.
void Consent::Register() {
  platform::types()
      .Add<Consent>("Consent")
      .Field("appPackage", &Consent::appPackage)
      .Field("privacyLink", &Consent::privacyLink)
      .Field("privacyTextLink", &Consent::privacyTextLink)
      .Field("AcceptButton", &Consent::AcceptButton)
      .Field("DeclineButton", &Consent::DeclineButton)
      .Field("PrivacyPolicyButton", &Consent::PrivacyPolicyButton)
      .Field("PolicyText", &Consent::PolicyText)
      .Field("mText", &Consent::mText)
      .Field("Heading", &Consent::Heading)
      .Op("ConsentAccepted", &Consent::ConsentAccepted)
      .Op("ConsentDeclined", &Consent::ConsentDeclined)
      .Op("PrivacyPolicy", &Consent::PrivacyPolicy)
      .Op("getTextFromWeb", &Consent::getTextFromWeb)
      .Op("enableAllButtons", &Consent::enableAllButtons)
      .Op("log", &Consent::log);
}
