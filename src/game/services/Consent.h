#pragma once
// The consent dialog: a heading, a policy text (built in or downloaded), Accept, Decline and
// Privacy Policy buttons. Stores the answer under kConsentValueKey (0 unanswered, 1 declined,
// 2 accepted) and, like the other consent screen, under kConsentAcceptedKey; starts the ads with or
// without consent, tells the mediated networks and activates the social SDK.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiText.h"

#include <string>

class Consent : public platform::Component {
public:
  std::string privacyLink;             // address opened by PrivacyPolicy
  std::string privacyTextLink;         // address of the plain-text policy
  platform::ObjectRef AcceptButton;    // inactive until the text is shown
  platform::ObjectRef DeclineButton;
  platform::ObjectRef PrivacyPolicyButton;
  platform::Ref<platform::ui::UiText> mText;    // the dialog's body text
  platform::Ref<platform::ui::UiText> Heading;

  void OnStarted() override;

  /// Stores acceptance, hides the dialog and starts everything with consent.
  void ConsentAccepted();
  /// Stores the refusal, hides the dialog and starts everything without consent; requests from now
  /// on are non-personalised even when consent was given before.
  void ConsentDeclined();
  /// Opens `privacyLink` in the browser.
  void PrivacyPolicy();
  /// Downloads the policy text from `privacyTextLink` and shows it with the buttons.
  void getTextFromWeb();
  /// Activates the three buttons.
  void enableAllButtons();
  /// Writes "ConsentLog:" + `msg` to the log.
  void log(const std::string& msg);
  /// The app came back from the background: the social SDK's activation again, once an answer
  /// (given or stored) has started it in this process.
  static void AppResumed();
  /// The app is quitting: after a dialog started in this process, the next start counts as the
  /// first run again ("Consent Destroyed.").
  static void AppQuitting();

  static void Register();

private:
  int getConsentValue();
  void setContentValue(int status);
  void InitEveryThingAfterConsent(int ConsentValue);
  static void initializeThirdParties();
  platform::Routine GetTextFromWWW();
  void ShowPolicy(const std::string& text);

  static bool firstRunOnly;
  static bool thirdPartiesStarted;  // an answer (given or stored) started the social SDK in this process

  std::string appPackage;
  std::string PolicyText =
      "To make this game more fun to you we track how to play it. For example we track when you complete or Fail a "
      "specific level /tWe also want to show you some personalized Advertisements but we need yout consent for it. "
      "Please make a choice.";
};
