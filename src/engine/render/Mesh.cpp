/*
 * Takes over the moved-in arrays, gives the mesh a fresh id and asserts that its indices form
 * whole triangles.
 */
#include "engine/render/Mesh.h"

#include <cassert>

#include "engine/render/ResourceId.h"

namespace platform::render {

Mesh::Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices)
    : name_(std::move(name)), vertices_(std::move(vertices)), indices_(std::move(indices)), id_(NextResourceId()) {
  assert(indices_.size() % 3 == 0);
}

}  // namespace platform::render
