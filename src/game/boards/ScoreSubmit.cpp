/*
 * Submit either sends at once under the stored name or opens the name panel, whose confirmed name
 * is stored and then sent. Both ways meet in Send, which hides the button and waits for the
 * outcome in a callback; a name the server refuses leads back to the panel. OnStarted wires the
 * field's handlers once, while OnEnabled resets what the screen shows each time it appears.
 */
#include "game/boards/ScoreSubmit.h"

#include "game/boards/BoardName.h"
#include "game/boards/BoardsPrefKeys.h"
#include "game/boards/OnlineRun.h"
#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"

namespace Velkaro {
namespace {

// Empty when no name is stored, so the name field then opens blank.
std::string StoredName() { return platform::Prefs().GetString(std::string(kBoardNameKey), ""); }

void SetShown(const platform::ObjectRef& object, bool shown) {
  if (platform::SceneObject* o = object.get()) o->SetActive(shown);
}

}  // namespace

void ScoreSubmit::OnStarted() {
  platform::ui::UiTextInput* field = nameInput.get();
  if (!field) return;
  field->maxLength = int(kBoardNameLongest);
  field->accepts = IsBoardNameCharacter;
  // The handlers hold a Ref and look it up on each call, so one that fires after this component is
  // gone does nothing.
  platform::Ref<ScoreSubmit> self(this);
  field->confirmed.Add([self](const std::string& name) {
    if (ScoreSubmit* submit = self.get()) submit->OnNameConfirmed(name);
  });
  field->cancelled.Add([self] {
    if (ScoreSubmit* submit = self.get()) submit->CloseNamePanel();
  });
  field->refused.Add([self](platform::ui::TextRefusal why, char) {
    if (ScoreSubmit* submit = self.get()) {
      submit->Say(submit->problemText, platform::GetTexts().Get(why == platform::ui::TextRefusal::Full
                                                                    ? "submit.nameLength"
                                                                    : "submit.nameCharacters"));
    }
  });
}

void ScoreSubmit::OnEnabled() {
  SetShown(namePanel, false);
  ShowButton();
  if (const std::string& note = OfflineRunNote(); !note.empty()) Say(statusText, note);
}

void ScoreSubmit::ShowButton() { SetShown(submitButton, OnlineRunToSubmit()); }

void ScoreSubmit::Submit() {
  // Submit is also a registered operation, so it checks the run itself rather than rely on the
  // button being hidden.
  if (!OnlineRunToSubmit()) return;
  const std::string name = StoredName();
  if (CheckBoardName(name) == BoardNameFault::None) {
    Send(name);
  } else {
    AskForName();
  }
}

void ScoreSubmit::AskForName() {
  Say(problemText, "");
  SetShown(gameOverPanel, false);
  SetShown(namePanel, true);
  if (platform::ui::UiTextInput* field = nameInput.get()) field->SetText(StoredName());
}

void ScoreSubmit::CloseNamePanel() {
  SetShown(namePanel, false);
  SetShown(gameOverPanel, true);
}

void ScoreSubmit::OnNameConfirmed(const std::string& name) {
  // A faulty name is neither stored nor sent, and the panel stays open for another try.
  if (std::string problem = BoardsClient::NameProblem(name); !problem.empty()) {
    Say(problemText, problem);
    return;
  }
  platform::Prefs().SetString(std::string(kBoardNameKey), name);
  CloseNamePanel();
  Send(name);
}

void ScoreSubmit::Send(const std::string& name) {
  // Hidden before the send, so a second press cannot submit the same run while the first is under
  // way.
  SetShown(submitButton, false);
  Say(statusText, platform::GetTexts().Get("submit.sending"));
  platform::Ref<ScoreSubmit> self(this);
  SubmitOnlineRun(name, [self](SubmitOutcome outcome) {
    ScoreSubmit* submit = self.get();
    if (!submit) return;  // the player left the screen; the outcome is kept with the run
    if (outcome.kind == SubmitOutcome::Kind::Refused && outcome.reason == "bad_name") {
      // The run still counts under another name: ask again, saying why.
      platform::Prefs().DeleteKey(std::string(kBoardNameKey));
      submit->Say(submit->statusText, "");
      submit->AskForName();
      // Comes after AskForName, which blanks this line. The stored name was deleted before that
      // call too, so the field opens empty instead of on the refused name.
      submit->Say(submit->problemText, outcome.message);
      return;
    }
    submit->Say(submit->statusText, outcome.message);
  });
}

void ScoreSubmit::Say(const platform::Ref<platform::ui::UiText>& line, const std::string& text) const {
  if (platform::ui::UiText* shown = line.get()) shown->SetText(text);
}

void ScoreSubmit::Register() {
  platform::types()
      .Add<ScoreSubmit>("ScoreSubmit")
      .Field("submitButton", &ScoreSubmit::submitButton)
      .Field("gameOverPanel", &ScoreSubmit::gameOverPanel)
      .Field("namePanel", &ScoreSubmit::namePanel)
      .Field("nameInput", &ScoreSubmit::nameInput)
      .Field("problemText", &ScoreSubmit::problemText)
      .Field("statusText", &ScoreSubmit::statusText)
      .Op("Submit", &ScoreSubmit::Submit);
}

}  // namespace Velkaro
