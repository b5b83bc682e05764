#pragma once
// Places a boss around the player's car on a fixed timer that runs from the scene's start; attempts
// before the run has started place nothing.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class BossSpwaner : public platform::Component {
public:
  platform::ObjectRef _player;
  /// Scene data outside these is refused: a boss is one attempt per spawnTime at most.
  static constexpr float kMinSpawnTime = 1;
  static constexpr float kMaxSpawnTime = 3600;
  float spawnTime = 3;              ///< seconds to the first attempt and between attempts (scaled time), kMinSpawnTime to kMaxSpawnTime
  float _playerSpeed = 0;
  platform::TransformRef spawnArray;
  platform::Vec2 spawnGap{0, 0};    ///< nearest (x) and farthest (y) distance from the player's car, units

  void OnStarted() override;

  /// One boss spawn attempt; reached by the repeating timed call "Spawn".
  void Spawn();

  static void Register();
};

}  // namespace Velkaro
