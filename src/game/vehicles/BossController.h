#pragma once
// A boss drives at full speed for a set time, then slows down and is removed when it stops.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class Car;

class BossController : public platform::Component {
public:
  /// Time left at full speed, seconds.
  float spawnRateCount = 0;
  /// Speed lost once the time is up, units per second per second.
  float speedDropFactor = 0;
  /// The boss's own car, found when the component is enabled.
  platform::Ref<Car> _bossVehicle;

  void OnEnabled() override;
  void OnFrame() override;

  static void Register();
};

}  // namespace Velkaro
