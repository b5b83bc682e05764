#pragma once
// Removes its object a fixed time of scaled game time after first activation (effect templates).
#include "engine/core/Component.h"

namespace Velkaro {

class VKRemoveAfterTime : public platform::Component {
public:
  float removeAfterTime = 1;   ///< seconds of scaled time from first activation to removal

  void OnStarted() override;

  static void Register();
};

}  // namespace Velkaro
