#pragma once
// Removes its object once it has lived `deathtimer` seconds of scaled time.
#include "engine/core/Component.h"

class destroyMe : public platform::Component {
public:
  /// Seconds lived so far.
  float timer = 0;
  /// Lifetime in seconds.
  float deathtimer = 10;

  void OnFrame() override;

  static void Register();
};
