#pragma once
// Immutable triangle geometry, shared by every instance that draws it.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include <glm/vec2.hpp>
#include <glm/vec3.hpp>

namespace platform::render {

/// One mesh vertex in the engine's frame (Y up, Z forward, X right, left-handed).
struct Vertex {
  glm::vec3 position{0.0f};  ///< object-space position, world units
  glm::vec3 normal{0.0f, 1.0f, 0.0f};  ///< unit outward normal
  glm::vec2 uv{0.0f};        ///< texture coordinate; (0, 0) is the image's top-left
};

/// Triangle list. Each triangle (a, b, c) satisfies cross(b - a, c - a) · outward normal > 0.
class Mesh {
public:
  Mesh(std::string name, std::vector<Vertex> vertices, std::vector<uint32_t> indices);

  /// Name for logs and draw records.
  const std::string& Name() const { return name_; }
  const std::vector<Vertex>& Vertices() const { return vertices_; }
  /// Three indices per triangle.
  const std::vector<uint32_t>& Indices() const { return indices_; }
  /// Unique id of this mesh; batches and GPU copies are keyed by it.
  uint64_t Id() const { return id_; }

private:
  std::string name_;
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
  uint64_t id_;
};

using MeshRef = std::shared_ptr<const Mesh>;

}  // namespace platform::render
