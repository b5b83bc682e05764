#pragma once
// Marks a button as its screen's way back: "Cancel" (Escape, a gamepad's B) clicks it while a player
// could tap it, the top-most one when a dialog has its own (see UiFocus::Back).
#include "engine/core/Component.h"

namespace platform::ui {

class UiBackButton : public Component {};

}  // namespace platform::ui
