#pragma once
// Keeps a developer's tool off the player's screens: its object is hidden from its first activation on
// unless the stored "DeveloperMenu" is 1.
#include "engine/core/Component.h"

namespace Velkaro {

class DeveloperOnly : public platform::Component {
public:
  void OnStarted() override;

  static void Register();
};

}  // namespace Velkaro
