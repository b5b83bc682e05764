#pragma once
// Collider shapes in the collider's local space (units; Y up). The pose's scale is applied on top: to the
// centre offset and to the shape.
#include <cstdint>
#include <variant>
#include <vector>

#include <glm/vec3.hpp>

namespace platform::physics {

/// A box around `center`.
struct Box {
  glm::vec3 center{0.0f};
  glm::vec3 halfExtents{0.5f};  // units
};

/// A sphere around `center`; a non-uniform scale uses its largest component.
struct Sphere {
  glm::vec3 center{0.0f};
  float radius = 0.5f;  // units
};

/// A capsule standing along local Y; `height` runs tip to tip, so it is at least twice the radius.
struct Capsule {
  glm::vec3 center{0.0f};
  float radius = 0.5f;  // units; scaled by the larger of the X and Z scale
  float height = 2.0f;  // units; scaled by the Y scale
};

/// Flat ground without edges, facing local +Y at local height `height`. For overlaps everything below it counts
/// as inside; rays hit it from either side.
struct Plane {
  float height = 0.0f;  // units
};

/// Uneven ground sampled on a regular grid centred on the local origin: sample (x, z) sits at local
/// ((x - (columns - 1) / 2) * spacing, heights[z * columns + x], (z - (rows - 1) / 2) * spacing). Each cell is
/// split into two triangles along its diagonal from sample (x + 1, z) to (x, z + 1). Rays hit it from either side.
struct HeightField {
  int columns = 0;             // samples along X, at least 2
  int rows = 0;                // samples along Z, at least 2
  float spacing = 1.0f;        // units between neighbouring samples
  std::vector<float> heights;  // columns * rows values, row by row; units
};

/// Any triangle surface; rays hit its triangles from either side.
struct TriangleMesh {
  std::vector<glm::vec3> vertices;     // local positions, units
  std::vector<std::uint32_t> indices;  // three per triangle, into `vertices`
};

/// One of the shapes above.
using ColliderShape = std::variant<Box, Sphere, Capsule, Plane, HeightField, TriangleMesh>;

}  // namespace platform::physics
