/*
 * A repeating timer calls Spawn, which places the boss template around the player's car and counts
 * it in RunStats. The timer ignores the run's state, so Spawn itself turns away attempts made
 * before the run starts.
 */
#include "game/flow/BossSpwaner.h"
#include "game/flow/RunStats.h"

#include "game/flow/GameController.h"
#include "game/flow/Placement.h"
#include "game/flow/SceneHelpers.h"
#include "engine/core/Engine.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

// With spawnTime 3 the attempts come at 3, 6 and 9 seconds; a run that starts at 4 gets its first
// at 6.
void BossSpwaner::OnStarted() { CallRepeating("Spawn", spawnTime, spawnTime); }

// Without a player's car the boss starts from its template's position.
void BossSpwaner::Spawn() {
  GameController* controller = GameController::_instance.get();
  if (!controller || !controller->gameStarted) return;
  if (!Required(*this, bool(spawnArray), "spawnArray")) return;
  const platform::Transform* centre = nullptr;
  if (Car* player = controller->_player.get()) {
    // Without a car _player keeps its earlier value.
    _player = &player->object();
    centre = &player->transform();
  }
  PlaceAround(spawnArray->object(), centre, spawnGap);
  ++RunStats::Current().bosses;
}

void BossSpwaner::Register() {
  platform::types()
      .Add<BossSpwaner>("BossSpwaner")
      .Field("_player", &BossSpwaner::_player)
      .Field("spawnTime", &BossSpwaner::spawnTime, platform::InRange<float>{kMinSpawnTime, kMaxSpawnTime})
      .Field("_playerSpeed", &BossSpwaner::_playerSpeed)
      .Field("spawnArray", &BossSpwaner::spawnArray)
      .Field("spawnGap", &BossSpwaner::spawnGap)
      .Op("Spawn", &BossSpwaner::Spawn);
}

}  // namespace Velkaro
