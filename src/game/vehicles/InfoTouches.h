#pragma once
// A read-out of two touch pads' movement vectors, for checking the controls.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"

class SimpleTouchController;

class InfoTouches : public platform::Component {
public:
  platform::Ref<platform::ui::UiText> leftText;
  platform::Ref<platform::ui::UiText> rightText;
  platform::Ref<SimpleTouchController> leftController;
  platform::Ref<SimpleTouchController> rightController;

  void OnFrame() override;

  static void Register();
};
