/*
 * Generates the built-in shapes as indexed triangle lists. Each Make function fills a local
 * MeshBuilder: vertices go in first, triangles then refer to them by the returned index, and Build
 * moves both arrays into the finished Mesh. Winding is not worked out by hand: callers pass a
 * rough outward direction and AddTriangle orders the corners to match it. MakePrimitive builds a
 * new mesh per call, while PrimitiveMesh serves one shared set.
 */
#include "engine/render/Primitives.h"

#include <array>
#include <cassert>
#include <cmath>
#include <numbers>

#include <glm/geometric.hpp>

namespace platform::render {
namespace {

constexpr int kRoundSegments = 24;  // around cylinders and spheres
constexpr int kSphereRings = 12;    // pole to pole

// Collects one mesh. Build moves the arrays out, so a builder makes a single mesh and is spent
// afterwards.
class MeshBuilder {
public:
  uint32_t AddVertex(glm::vec3 position, glm::vec3 normal, glm::vec2 uv) {
    vertices_.push_back({position, normal, uv});
    return static_cast<uint32_t>(vertices_.size() - 1);
  }

  // Emits the triangle wound so that it faces `outward`; skips degenerate ones (sphere poles).
  void AddTriangle(uint32_t a, uint32_t b, uint32_t c, glm::vec3 outward) {
    const glm::vec3 pa = vertices_[a].position;
    // The cross product points to the side the triangle faces, and its length is twice the
    // triangle's area. Two coinciding corners therefore give zero, which the threshold below
    // drops.
    const glm::vec3 facing = glm::cross(vertices_[b].position - pa, vertices_[c].position - pa);
    const float side = glm::dot(facing, outward);
    if (std::abs(side) < 1e-9f) return;
    // Exchanging two corners flips the cross product, so callers may list corners in either
    // direction.
    if (side < 0) std::swap(b, c);
    indices_.insert(indices_.end(), {a, b, c});
  }

  // A flat rectangle: `right` and `down` span it as seen from outside, so the image lands upright.
  void AddFace(glm::vec3 center, glm::vec3 right, glm::vec3 down) {
    // Normalized because the spans carry the face's size: the plane's 10 by 10 spans give a cross
    // product of length 100.
    const glm::vec3 normal = glm::normalize(glm::cross(right, down));
    const glm::vec3 topLeft = center - 0.5f * right - 0.5f * down;
    const uint32_t tl = AddVertex(topLeft, normal, {0, 0});
    const uint32_t tr = AddVertex(topLeft + right, normal, {1, 0});
    const uint32_t br = AddVertex(topLeft + right + down, normal, {1, 1});
    const uint32_t bl = AddVertex(topLeft + down, normal, {0, 1});
    AddTriangle(tl, tr, bl, normal);
    AddTriangle(tr, br, bl, normal);
  }

  Mesh Build(std::string name) { return Mesh(std::move(name), std::move(vertices_), std::move(indices_)); }

private:
  std::vector<Vertex> vertices_;
  std::vector<uint32_t> indices_;
};

// Point on the unit circle in XZ at `turn` (0..1), starting at +Z and turning towards +X.
glm::vec3 Around(float turn) {
  const float angle = turn * 2.0f * std::numbers::pi_v<float>;
  return {std::sin(angle), 0.0f, std::cos(angle)};
}

Mesh MakeBox() {
  MeshBuilder b;
  const glm::vec3 x{1, 0, 0}, y{0, 1, 0}, z{0, 0, 1};
  // In each call cross(right, down) must point away from the cube's centre. Here cross(-x, -y) =
  // +z, matching the centre at +0.5 z. Faces share no vertices, so every one keeps its own flat
  // normal and full 0..1 UVs.
  b.AddFace(0.5f * z, -x, -y);
  b.AddFace(-0.5f * z, x, -y);
  b.AddFace(0.5f * x, z, -y);
  b.AddFace(-0.5f * x, -z, -y);
  b.AddFace(0.5f * y, x, -z);
  b.AddFace(-0.5f * y, -x, -z);
  return b.Build("Box");
}

// Builds a triangle fan around a centre vertex. The rim gets its own vertices because its normals
// point along Y, unlike those of the side wall at the same positions.
void AddCylinderCap(MeshBuilder& b, float y) {
  const glm::vec3 normal{0, y > 0 ? 1.0f : -1.0f, 0};
  const uint32_t center = b.AddVertex({0, y, 0}, normal, {0.5f, 0.5f});
  uint32_t previous = 0;
  // Runs to kRoundSegments inclusive, so 25 rim vertices close 24 triangles; the first pass has no
  // previous vertex and only records one.
  for (int i = 0; i <= kRoundSegments; ++i) {
    const glm::vec3 ring = Around(float(i) / kRoundSegments);
    const uint32_t current = b.AddVertex(0.5f * ring + glm::vec3(0, y, 0), normal, {0.5f + 0.5f * ring.x, 0.5f - 0.5f * ring.z});
    if (i > 0) b.AddTriangle(center, previous, current, normal);
    previous = current;
  }
}

Mesh MakeCylinder() {
  MeshBuilder b;
  for (int i = 0; i < kRoundSegments; ++i) {
    const float u0 = float(i) / kRoundSegments, u1 = float(i + 1) / kRoundSegments;
    const glm::vec3 n0 = Around(u0), n1 = Around(u1);
    const uint32_t top0 = b.AddVertex(0.5f * n0 + glm::vec3(0, 0.5f, 0), n0, {u0, 0});
    const uint32_t top1 = b.AddVertex(0.5f * n1 + glm::vec3(0, 0.5f, 0), n1, {u1, 0});
    const uint32_t bottom0 = b.AddVertex(0.5f * n0 - glm::vec3(0, 0.5f, 0), n0, {u0, 1});
    const uint32_t bottom1 = b.AddVertex(0.5f * n1 - glm::vec3(0, 0.5f, 0), n1, {u1, 1});
    // The direction at the middle of the segment serves for both triangles; for the first segment
    // that is turn 1/48.
    const glm::vec3 outward = Around((u0 + u1) / 2);
    b.AddTriangle(top0, top1, bottom0, outward);
    b.AddTriangle(top1, bottom1, bottom0, outward);
  }
  AddCylinderCap(b, 0.5f);
  AddCylinderCap(b, -0.5f);
  return b.Build("Cylinder");
}

Mesh MakeSphere() {
  MeshBuilder b;
  // A row therefore has 25 vertices for 24 segments, the first and last at the seam with u = 0 and
  // u = 1.
  constexpr int columns = kRoundSegments + 1;  // the seam is doubled so UVs wrap cleanly
  for (int ring = 0; ring <= kSphereRings; ++ring) {
    const float v = float(ring) / kSphereRings;
    const float polar = v * std::numbers::pi_v<float>;
    for (int i = 0; i < columns; ++i) {
      const float u = float(i) / kRoundSegments;
      // On a sphere around the origin the unit normal is also the direction of the point, so half
      // of it is the position.
      const glm::vec3 normal = std::sin(polar) * Around(u) + glm::vec3(0, std::cos(polar), 0);
      b.AddVertex(0.5f * normal, normal, {u, v});
    }
  }
  for (int ring = 0; ring < kSphereRings; ++ring) {
    for (int i = 0; i < kRoundSegments; ++i) {
      // Vertices lie row by row, so a is in the upper row and c directly below it: ring 1, i 2
      // gives a = 27 and c = 52. This must match the order in which the loop above adds them.
      const uint32_t a = ring * columns + i, c = (ring + 1) * columns + i;
      // Not unit length and only roughly the quad's normal, which is enough because AddTriangle
      // uses it for a sign. At ring 0 the corners a and a + 1 coincide, so the first triangle is
      // dropped and the second remains.
      const glm::vec3 outward = Around((i + 0.5f) / kRoundSegments) +
                                glm::vec3(0, std::cos((ring + 0.5f) / kSphereRings * std::numbers::pi_v<float>), 0);
      b.AddTriangle(a, a + 1, c, outward);
      b.AddTriangle(a + 1, c + 1, c, outward);
    }
  }
  return b.Build("Sphere");
}

Mesh MakePlane() {
  MeshBuilder b;
  // cross(right, down) is (0, 100, 0), so the plane faces +Y, and its top-left corner lies at (-5,
  // 0, 5).
  b.AddFace({0, 0, 0}, {10, 0, 0}, {0, 0, -10});
  return b.Build("Plane");
}

Mesh MakeQuad() {
  MeshBuilder b;
  b.AddFace({0, 0, 0}, {1, 0, 0}, {0, -1, 0});
  return b.Build("Quad");
}

}  // namespace

Mesh MakePrimitive(PrimitiveShape shape) {
  switch (shape) {
    case PrimitiveShape::Box: return MakeBox();
    case PrimitiveShape::Cylinder: return MakeCylinder();
    case PrimitiveShape::Sphere: return MakeSphere();
    case PrimitiveShape::Plane: return MakePlane();
    case PrimitiveShape::Quad: return MakeQuad();
  }
  // Reached only by a value outside the enum; with asserts compiled out the caller gets a box.
  assert(false && "unknown primitive shape");
  return MakeBox();
}

const MeshRef& PrimitiveMesh(PrimitiveShape shape) {
  // Indexed by the enum's value, so the entries must stay in the order of PrimitiveShape, and a
  // new shape needs an entry here as well as a case in MakePrimitive.
  static const std::array<MeshRef, 5> meshes = {
      std::make_shared<const Mesh>(MakeBox()), std::make_shared<const Mesh>(MakeCylinder()),
      std::make_shared<const Mesh>(MakeSphere()), std::make_shared<const Mesh>(MakePlane()),
      std::make_shared<const Mesh>(MakeQuad())};
  return meshes[static_cast<size_t>(shape)];
}

}  // namespace platform::render
