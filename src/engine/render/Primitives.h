#pragma once
// The built-in meshes, generated in code. All are centred on the origin.
#include "engine/render/Mesh.h"

namespace platform::render {

enum class PrimitiveShape {
  Box,       ///< 1 x 1 x 1 cube
  Cylinder,  ///< diameter 1, height 1, axis along Y
  Sphere,    ///< diameter 1
  Plane,     ///< 10 x 10 in XZ, facing +Y; UV 0..1 across the whole plane, v = 0 at the +Z edge
  Quad,      ///< 1 x 1 in XY, facing -Z (towards a camera looking along +Z); v = 0 at the top
};

/// Builds a new mesh of `shape`.
Mesh MakePrimitive(PrimitiveShape shape);
/// The process-wide shared mesh of `shape`, built on first use, so all its instances batch together.
const MeshRef& PrimitiveMesh(PrimitiveShape shape);

}  // namespace platform::render
