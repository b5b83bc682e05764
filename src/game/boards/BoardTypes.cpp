/*
 * Leaves each board component to register itself through its static Register.
 */
#include "game/boards/BoardTypes.h"

#include "game/boards/BoardsScreen.h"
#include "game/boards/ScoreSubmit.h"

namespace Velkaro {

void RegisterBoardTypes() {
  BoardsScreen::Register();
  ScoreSubmit::Register();
}

}  // namespace Velkaro
