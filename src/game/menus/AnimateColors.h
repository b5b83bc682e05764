#pragma once
// Cycles the colour of whatever coloured elements its object has (renderer material, 3D text,
// sprite, interface image): each list entry is eased towards for `changeTime` seconds, then the
// target moves on.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

#include <vector>

namespace Velkaro {

class AnimateColors : public platform::Component {
public:
  /// The colours cycled through.
  std::vector<platform::Color> colorList;
  /// Index of the colour being approached.
  int colorIndex = 0;
  /// Seconds between index steps; 0 or less: never step.
  float changeTime = 1;
  /// Seconds to the next step.
  float changeTimeCount = 0;
  /// Blend rate per second.
  float changeSpeed = 1;
  /// Holds the colour set by SetColor.
  bool isPaused = false;
  /// After the last colour, start again at the first.
  bool isLooping = true;
  /// The held or first colour is a random entry instead of the first.
  bool randomColor = false;

  void OnStarted() override;
  void OnFrame() override;

  /// Writes the first (or a random) entry to every coloured element at once; `colorIndex` stays.
  void SetColor();
  void Pause(bool pauseState);

  static void Register();

private:
  void StepIndex();
};

}  // namespace Velkaro
