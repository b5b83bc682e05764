#include "game/boards/BoardTypes.h"

#include "game/boards/BoardsScreen.h"

namespace Velkaro {

void RegisterBoardTypes() { BoardsScreen::Register(); }

}  // namespace Velkaro
