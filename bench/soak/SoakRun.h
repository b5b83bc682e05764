#pragma once
// A long headless session of the gameplay scene: a player picks the car in the shop, weaves left and
// right on the buttons until the car dies, and restarts from the game-over screen (its confirm button,
// which reloads the scene through the controller), again and again for a number of minutes of game time.
#include "engine/core/Engine.h"

#include <cstdint>
#include <functional>
#include <vector>

namespace velkaro_soak {

/// What the session holds at the end of one minute of game time.
struct SoakMinute {
  int minute = 0;
  size_t liveObjects = 0;
  /// Live objects of the items and obstacles of the run under way: never removed by design, they go with
  /// the scene at the next restart.
  size_t keptByDesign = 0;
  long rssBytes = 0;  // resident memory of the process
  int runsStarted = 0;
  uint64_t digest = 0;  // of the cars and the score (Velkaro::WorldDigest)
};

struct SoakSettings {
  float minutes = 5;  // of game time
  uint32_t seed = 1;
  /// Told about every frame (benchmarks time them); may be null.
  platform::FrameObserver* observer = nullptr;
  /// Called at the end of each minute; may be empty.
  std::function<void(const SoakMinute&)> onMinute;
};

struct SoakReport {
  std::vector<SoakMinute> minutes;
  /// Live objects on the first frame of each freshly loaded scene, before its run starts.
  std::vector<size_t> liveAtSceneStart;
  int runsStarted = 0;
  int deaths = 0;
};

/// Plays the session in a fresh headless game and reports it.
SoakReport RunSoak(const SoakSettings& settings);

}  // namespace velkaro_soak
