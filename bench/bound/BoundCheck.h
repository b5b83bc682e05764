#pragma once
// The purpose-built load checked: its grids against brute force (the nearest hit of random rays and of the
// sensors, the touching pairs of a step), its exact ray tests against marching along the ray, and two threads
// against one, bit for bit, every frame. Prints what it compared and every difference.
namespace velkaro_bound {

/// Runs the checks on a load of `cars` cars, `items` items and `particles` particles; true when all agree.
bool CheckLoad(int cars, int items, int particles);

}  // namespace velkaro_bound
