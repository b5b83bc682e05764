#pragma once
// SUBMIT SCORE on the game-over screen of an online run: the button shows only while the run waits to
// be sent. The first time it asks for a board name (kept in the preferences afterwards), refusing
// what the boards would refuse and saying why; then it sends the run and shows the rank it got, or
// that the run is kept and sent later. Keys, pads, mouse and touch all reach the name field and its
// SEND and CANCEL buttons.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

namespace Velkaro {

class ScoreSubmit : public platform::Component {
public:
  /// The SUBMIT SCORE button.
  platform::ObjectRef submitButton;
  /// The game-over panel, which the name dialog takes the place of while it asks.
  platform::ObjectRef gameOverPanel;
  /// The dialog that asks for the name; its field, and the line that says what is wrong with a name.
  platform::ObjectRef namePanel;
  platform::Ref<platform::ui::UiTextInput> nameInput;
  platform::Ref<platform::ui::UiText> problemText;
  /// Sending, the rank, kept for later.
  platform::Ref<platform::ui::UiText> statusText;

  void OnStarted() override;
  void OnEnabled() override;

  /// The button: sends under the kept name, or asks for one first.
  void Submit();

  static void Register();

private:
  void AskForName();
  void CloseNamePanel();
  void OnNameConfirmed(const std::string& name);
  void Send(const std::string& name);
  void Say(const platform::Ref<platform::ui::UiText>& line, const std::string& text) const;
  void ShowButton();
};

}  // namespace Velkaro
