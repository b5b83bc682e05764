/*
 * Runs the countdowns of the spawn groups and places a copy when one has run out. OnFrame finds
 * the centre by tag if it has none, then walks the groups; a due group hands its current template
 * to Spawn, which places the copy around the centre, drops it to the ground by a ray cast and
 * counts it in the run's statistics. The group then moves to its next template and restarts its
 * countdown, whether or not a copy was made.
 */
#include "game/flow/VKSpawnAroundObject.h"
#include "game/flow/RunStats.h"

#include "game/flow/GameController.h"
#include "game/flow/Placement.h"
#include "engine/core/Engine.h"
#include "engine/physics/SceneQueries.h"
#include "game/vehicles/Car.h"

namespace Velkaro {

platform::Ref<GameController> VKSpawnAroundObject::gameController;

// A controller of a replaced scene reads as empty, so a new scene looks its own up again.
void VKSpawnAroundObject::OnStarted() {
  if (!gameController) gameController = platform::GetWorld().FindFirst<GameController>();
}

// A countdown that ends mid-frame does not carry its remainder: at most one spawn per group and frame.
void VKSpawnAroundObject::OnFrame() {
  // This runs even while spawning is off, so the centre can be known before `isSpawning` is set; a
  // reference that becomes empty is looked up again.
  if (!spawnAroundObject && !spawnAroundTag.empty()) {
    if (platform::SceneObject* centre = platform::GetWorld().FindByTag(spawnAroundTag)) {
      spawnAroundObject = &centre->transform();
    }
  }
  if (!isSpawning) return;
  // Only frames with spawning on add to this time, so an interruption does not use up a group's
  // clearAheadTime.
  spawningFor_ += platform::GetClock().delta();
  for (index = 0; index < int(spawnGroups.size()); ++index) {
    SpawnGroup& group = spawnGroups[size_t(index)];
    if (group.spawnObjects.empty()) continue;
    // The test comes before the subtraction, so the frame that uses up the countdown does not
    // spawn, but the next one does: 0.01 left with a delta of 0.02 becomes -0.01 now and spawns a
    // frame later. A group that starts at 0 spawns at once.
    if (group.spawnRateCount > 0) {
      group.spawnRateCount -= platform::GetClock().delta();
      continue;
    }
    float clearAhead = spawningFor_ <= group.clearAheadTime ? group.clearAhead : 0;
    Spawn(group.spawnObjects, group.spawnIndex, group.spawnObjectDistance, clearAhead);
    group.spawnIndex += 1;
    // With three templates the index runs 0, 1, 2, 0. A scene value past the end, such as 7, costs
    // one turn without a copy, since Spawn refuses it, and is then brought back to 0 here.
    if (group.spawnIndex > int(group.spawnObjects.size()) - 1) group.spawnIndex = 0;
    group.spawnRateCount = group.spawnRate;
  }
}

void VKSpawnAroundObject::Spawn(const std::vector<platform::TransformRef>& spawnArray, int spawnIndex,
                                platform::Vec2 spawnGap, float clearAhead) {
  if (spawnIndex < 0 || size_t(spawnIndex) >= spawnArray.size()) return;
  const platform::Transform* source = spawnArray[size_t(spawnIndex)].get();
  if (!source) return;
  SnapToGround(PlaceAround(source->object(), spawnAroundObject.get(), spawnGap, clearAhead).transform());
  ++RunStats::Current().spawned;
}

// Over a hole in the ground layers the copy keeps the height of its centre.
void VKSpawnAroundObject::SnapToGround(platform::Transform& placed) {
  if (!gameController) return;
  // The ray starts 5 units above the copy, so that ground somewhat higher than the centre is found
  // too.
  platform::physics::RayHit hit = platform::physics::RayCast(placed.position() + platform::Vec3(0, 5, 0),
                                                             platform::Vec3(0, -10, 0), 100, gameController->groundLayer);
  if (hit.hit) placed.SetPosition(hit.point);
}

void VKSpawnAroundObject::Register() {
  platform::types()
      .AddRecord<SpawnGroup>("SpawnGroup")
      .Field("spawnObjects", &SpawnGroup::spawnObjects)
      .Field("spawnRate", &SpawnGroup::spawnRate, platform::InRange<float>{SpawnGroup::kMinSpawnRate, SpawnGroup::kMaxSpawnSeconds})
      .Field("spawnRateCount", &SpawnGroup::spawnRateCount, platform::InRange<float>{0, SpawnGroup::kMaxSpawnSeconds})
      .Field("spawnIndex", &SpawnGroup::spawnIndex, platform::AtLeast<int>{0})
      .Field("spawnObjectDistance", &SpawnGroup::spawnObjectDistance)
      .Field("type", &SpawnGroup::type)
      .Field("clearAhead", &SpawnGroup::clearAhead)
      .Field("clearAheadTime", &SpawnGroup::clearAheadTime);
  platform::types()
      .Add<VKSpawnAroundObject>("VKSpawnAroundObject")
      .Field("spawnAroundTag", &VKSpawnAroundObject::spawnAroundTag)
      .Field("spawnAroundObject", &VKSpawnAroundObject::spawnAroundObject)
      .Field("isSpawning", &VKSpawnAroundObject::isSpawning)
      .Field("_player", &VKSpawnAroundObject::_player)
      .Field("spawnGroups", &VKSpawnAroundObject::spawnGroups)
      .Field("index", &VKSpawnAroundObject::index);
}

}  // namespace Velkaro
