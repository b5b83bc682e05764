#pragma once
// A control that shows some objects and hides others: panels opened by buttons ("onClick": Switch)
// or once when the scene starts (`switchOnStart`).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <vector>

namespace platform::ui {

class UiPanelSwitch : public Component {
public:
  std::vector<ObjectRef> show;
  std::vector<ObjectRef> hide;
  bool switchOnStart = false;

  void OnStarted() override;
  /// Hides `hide`, then shows `show`.
  void Switch();
};

}  // namespace platform::ui
