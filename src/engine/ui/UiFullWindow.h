#pragma once
// Marks a backdrop (a dim behind a dialog, a full-screen picture) that fills the whole window, the
// strips outside the safe area included, while everything else keeps inside it. Meant for what a
// player neither reads nor presses: what lies in the strips may be hidden under a notch.
#include "engine/core/Component.h"

namespace platform::ui {

class UiFullWindow : public Component {};

}  // namespace platform::ui
