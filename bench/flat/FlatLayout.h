#pragma once
// Where the stress scene's full load stands at the start, drawn once from a seed: the cars around the player
// with their speeds and chase angles, then the items and obstacles (every second one an obstacle) with their
// yaws. Both flat programs place their load from here, so they start from the same bits.
#include "flat/FlatScene.h"

#include <cstdint>
#include <vector>

namespace velkaro_flat {

/// The filter bits of the load's three kinds of solid.
constexpr int kCarBit = 1 << 9;
constexpr int kItemBit = 1 << 10;
constexpr int kObstacleBit = 1 << 11;

/// The stress scene's full load, and the share of it the eighth measures over an eighth of the area.
constexpr int kFullLoadCars = 2000;
constexpr int kFullLoadItems = 20000;
constexpr int kFullLoadParticles = 364000;  // about what the stress scene held live at full load with endless health
constexpr int kEighth = 8;

struct FlatLayout {
  std::vector<Car> cars;
  std::vector<Solid> solids;     // cars first (only their shape and bit set), then items and obstacles
  std::vector<float> itemYaws;   // degrees, one per item
};

/// `cars` cars and `items` items placed with `seed` within distances scaled by `spread` (the square root of the
/// load's share of the area).
FlatLayout PlaceLoad(int cars, int items, std::uint32_t seed, float spread);

}  // namespace velkaro_flat
