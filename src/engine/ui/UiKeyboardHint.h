#pragma once
// A hint that names keys ("ENTER to play"): its object's text and image show only while the player
// likely has a keyboard (InputState::KeyboardLikely), so a phone never reads of keys it lacks.
#include "engine/core/Component.h"

namespace platform::ui {

class UiKeyboardHint : public Component {
public:
  void OnEnabled() override { Apply(); }
  void OnFrame() override { Apply(); }

private:
  void Apply();
};

}  // namespace platform::ui
