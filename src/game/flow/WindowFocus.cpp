#include "game/flow/WindowFocus.h"

#include "game/flow/GameController.h"
#include "game/services/Consent.h"

namespace Velkaro {

void OnWindowFocusChanged(bool focused) {
  if (focused) {
    Consent::AppResumed();
    return;
  }
  GameController* controller = GameController::_instance.get();
  if (!controller || !controller->gameStarted || controller->isGameOver || controller->isPaused) return;
  // The pause button is ignored during the start delay; switching away then is ignored too.
  if (controller->startDelay > 0) return;
  controller->PauseWithoutAd();
}

}  // namespace Velkaro
