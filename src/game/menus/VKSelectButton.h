#pragma once
// Gives keyboard and gamepad focus to a button whenever its panel is shown.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class VKSelectButton : public platform::Component {
public:
  /// The object selected when this component is enabled.
  platform::ObjectRef selectedButton;

  void OnEnabled() override;

  static void Register();
};

}  // namespace Velkaro
