#pragma once
// The general spawner on the controller's object: spawn groups place their templates in turn around
// the object with a tag (the player's car), each group on its own countdown, snapped to the ground.
// A group may keep the car's path clear for its first seconds, so a run does not open on a rock.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <string>
#include <vector>

namespace Velkaro {

class Car;
class GameController;

class VKSpawnAroundObject : public platform::Component {
public:
  /// One list of templates placed in turn, one copy per `spawnRate` seconds.
  struct SpawnGroup {
    std::vector<platform::TransformRef> spawnObjects;
    /// Scene data outside these is refused: at most ten copies a second from one group.
    static constexpr float kMinSpawnRate = 0.1f;
    static constexpr float kMaxSpawnSeconds = 3600;
    float spawnRate = 5;                          ///< seconds between two spawns, kMinSpawnRate to kMaxSpawnSeconds
    float spawnRateCount = 0;                     ///< seconds left to the next spawn, 0 to kMaxSpawnSeconds
    int spawnIndex = 0;                           ///< next template, 0 or more
    platform::Vec2 spawnObjectDistance{10, 20};   ///< nearest (x) and farthest (y) distance, units
    std::string type;                             ///< a label for scene authors
    float clearAhead = 0;      ///< degrees to each side of the centre's forward kept free early in a run
    float clearAheadTime = 0;  ///< seconds from the first spawn during which `clearAhead` holds
  };

  /// The scene's controller; source of the ground layers.
  static platform::Ref<GameController> gameController;
  std::string spawnAroundTag = "Player";
  platform::TransformRef spawnAroundObject;
  bool isSpawning = false;
  platform::Ref<Car> _player;
  std::vector<SpawnGroup> spawnGroups;
  int index = 0;

  void OnStarted() override;
  void OnFrame() override;

  /// Places one copy of `spawnArray[spawnIndex]` around the centre, `spawnGap` units away, on the ground,
  /// outside the `clearAhead` degrees to each side of the centre's forward.
  void Spawn(const std::vector<platform::TransformRef>& spawnArray, int spawnIndex, platform::Vec2 spawnGap,
             float clearAhead = 0);

  static void Register();

private:
  void SnapToGround(platform::Transform& placed);

  float spawningFor_ = 0;  // seconds of game time since spawning began
};

}  // namespace Velkaro
