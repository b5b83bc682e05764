#pragma once
// The loading screen: loads "GamePlay" in the background and fills a bar meanwhile. The new scene
// takes over as soon as it has loaded, full bar or not; a bar that fills first hides itself.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiImage.h"

#include <string>

class Loading : public platform::Component {
public:
  /// The filled bar.
  platform::Ref<platform::ui::UiImage> LoadingFiller;
  /// Fill added per second of scaled time (0.2: full after 5 s).
  float time = 0.2f;

  void OnStarted() override;

  /// Loads `levelName` in the background, replacing the open scenes, and moves the bar until it is done.
  platform::Routine LevelCoroutine(std::string levelName);

  static void Register();
};
