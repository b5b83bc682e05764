/*
 * Draws the starting load from one seeded generator, cars first, then items and obstacles, into a
 * single array of solids. Each draw advances the generator, so adding, dropping or reordering one
 * changes everything placed after it.
 */
#include "flat/FlatLayout.h"

#include <random>

namespace velkaro_flat {

FlatLayout PlaceLoad(int carCount, int itemCount, std::uint32_t seed, float spread) {
  FlatLayout layout;
  layout.cars.resize(size_t(carCount));
  layout.solids.resize(size_t(carCount + itemCount));
  layout.itemYaws.resize(size_t(itemCount));
  std::mt19937 random(seed);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto around = [&](float nearest, float farthest) {
    const float angle = uniform(0, 360);
    // The angle has its own statement so that it is drawn before the distance.
    return Forward(angle) * uniform(nearest * spread, farthest * spread);
  };
  for (size_t i = 0; i < layout.cars.size(); ++i) {
    Car& car = layout.cars[i];
    car.position = around(kCarNearest, kCarFarthest);
    car.yaw = uniform(0, 360);
    car.speed = uniform(kCarSpeedLow, kCarSpeedHigh);
    car.chaseAngle = uniform(0, kChaseAngleHigh);
    layout.solids[i].half = kCarHalf;
    layout.solids[i].bit = kCarBit;
  }
  for (size_t i = 0; i < layout.itemYaws.size(); ++i) {
    const bool obstacle = i % 2 == 1;
    Solid& solid = layout.solids[layout.cars.size() + i];
    const float yaw = uniform(0, 360);
    // An obstacle is raised by half its height, so that its base rather than its centre is at
    // ground level.
    solid.centre = around(kItemNearest, kItemFarthest) + glm::vec3(0, obstacle ? kObstacleHalf.y : 0, 0);
    solid.cosYaw = std::cos(glm::radians(yaw));
    solid.sinYaw = std::sin(glm::radians(yaw));
    solid.half = obstacle ? kObstacleHalf : glm::vec3(0);
    // A radius above zero marks a sphere, and zero a box.
    solid.radius = obstacle ? 0 : kItemRadius;
    solid.bit = obstacle ? kObstacleBit : kItemBit;
    layout.itemYaws[i] = yaw;
  }
  return layout;
}

}  // namespace velkaro_flat
