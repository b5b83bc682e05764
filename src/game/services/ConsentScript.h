#pragma once
// The consent screen with Yes and No: stores the answer under kConsentAcceptedKey (and, like the other
// consent screen, kConsentValueKey), starts the ads and passes the answer to the three mediated networks.
// Its start sets the analytics gate `consentValue`; a refusal on either screen closes it at once.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

class ConsentScript : public platform::Component {
public:
  std::string PrivacyPolicyLink;    // filled from TempPrivacyPolicyLink at start when empty
  std::string TermConditionsLink;   // address opened by openTermPolicy

  /// Analytics gate: true when kConsentAcceptedKey held 1 when the screen last started and no refusal came since.
  static bool consentValue;

  void OnStarted() override;

  /// Stores acceptance, starts the SDKs with consent and hides the dialog.
  void Yes();
  /// Stores the refusal, starts the SDKs without consent and hides the dialog; the screen asks again
  /// at its next start.
  void No();
  /// Opens the privacy document.
  void openPrivacyPolicy();
  /// Opens `TermConditionsLink`.
  void openTermPolicy();
  /// Starts the ads with `consent` and passes it to the mediated networks' consent setters.
  void InitilizedSDKs(bool consent);

  static void Register();

private:
  std::string TempPrivacyPolicyLink = "https://example.com/velkaro-chase/privacy";
  std::string PrivacyDocumentLink = "https://example.com/velkaro-chase/privacy-policy.html";
  platform::ObjectRef consentDailouge;  // the first child of this object
  bool isConsentShown = false;
};
