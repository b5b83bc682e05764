/*
 * Checks the geometry of the built-in shapes vertex by vertex. The first two tests walk one table
 * of shapes, so a row added there gets the winding, size, normal and uv checks at once. The others
 * pin what the table cannot say: which way the flat shapes face, how an image lies on them, and
 * that a shared mesh is one object however often it is asked for.
 */
#include <cmath>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/render/Primitives.h"

namespace platform::render {
namespace {

struct ShapeCase {
  PrimitiveShape shape;
  const char* name;
  glm::vec3 halfExtent;  // the mesh's bounds are exactly +-halfExtent
};

// A zero half extent means the shape has no thickness on that axis. The plane spans 10 by 10
// units, the other shapes 1 unit per axis.
const ShapeCase kShapes[] = {
    {PrimitiveShape::Box, "Box", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Cylinder, "Cylinder", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Sphere, "Sphere", {0.5f, 0.5f, 0.5f}},
    {PrimitiveShape::Plane, "Plane", {5.0f, 0.0f, 5.0f}},
    {PrimitiveShape::Quad, "Quad", {0.5f, 0.5f, 0.0f}},
};

TEST(Primitives, TrianglesWindOutwardAndMatchTheirNormals) {
  for (const ShapeCase& c : kShapes) {
    const Mesh mesh = MakePrimitive(c.shape);
    EXPECT_EQ(mesh.Name(), c.name);
    ASSERT_FALSE(mesh.Indices().empty()) << c.name;
    ASSERT_EQ(mesh.Indices().size() % 3, 0u) << c.name;
    for (size_t i = 0; i < mesh.Indices().size(); i += 3) {
      // at() throws on an index past the vertices, which fails the test instead of reading stray
      // memory.
      const Vertex& a = mesh.Vertices().at(mesh.Indices()[i]);
      const Vertex& b = mesh.Vertices().at(mesh.Indices()[i + 1]);
      const Vertex& v = mesh.Vertices().at(mesh.Indices()[i + 2]);
      // Corners (0,0,0), (1,0,0), (0,1,0) give (0,0,1); swapping two of them flips the sign. A
      // triangle without area gives zero, which the strict comparisons below also reject.
      const glm::vec3 facing = glm::cross(b.position - a.position, v.position - a.position);
      const glm::vec3 normal = a.normal + b.normal + v.normal;
      ASSERT_GT(glm::dot(facing, normal), 0.0f) << c.name << " triangle " << i / 3 << " winds against its normals";
      const glm::vec3 centroid = (a.position + b.position + v.position) / 3.0f;
      // The solid shapes surround the origin, so a triangle's centroid points outwards. A flat
      // shape has the origin in its own plane, where this dot product would be 0.
      if (c.shape != PrimitiveShape::Plane && c.shape != PrimitiveShape::Quad) {
        ASSERT_GT(glm::dot(facing, centroid), 0.0f) << c.name << " triangle " << i / 3 << " faces inwards";
      }
    }
  }
}

TEST(Primitives, UnitSizeUnitNormalsAndUvsInRange) {
  for (const ShapeCase& c : kShapes) {
    const Mesh mesh = MakePrimitive(c.shape);
    // Starts inside out, so the first vertex sets both bounds.
    glm::vec3 low(1e9f), high(-1e9f);
    for (const Vertex& v : mesh.Vertices()) {
      low = glm::min(low, v.position);
      high = glm::max(high, v.position);
      EXPECT_NEAR(glm::length(v.normal), 1.0f, 1e-4) << c.name;
      EXPECT_TRUE(v.uv.x >= 0 && v.uv.x <= 1 && v.uv.y >= 0 && v.uv.y <= 1) << c.name;
    }
    for (int axis = 0; axis < 3; ++axis) {
      EXPECT_NEAR(high[axis], c.halfExtent[axis], 1e-4) << c.name << " axis " << axis;
      EXPECT_NEAR(low[axis], -c.halfExtent[axis], 1e-4) << c.name << " axis " << axis;
    }
  }
}

TEST(Primitives, FlatShapesFaceWhereTheGameLooksAtThem) {
  const Mesh plane = MakePrimitive(PrimitiveShape::Plane);
  for (const Vertex& v : plane.Vertices()) {
    EXPECT_EQ(v.normal, glm::vec3(0, 1, 0));
    // Only 0 and 1 are expected, so the plane's vertices must all lie on its near and far edges;
    // an inner row would need a value in between, as the quad's formula below gives.
    EXPECT_NEAR(v.uv.y, v.position.z > 0 ? 0.0f : 1.0f, 1e-6) << "the image's top is at the far (+Z) edge";
  }
  const Mesh quad = MakePrimitive(PrimitiveShape::Quad);
  for (const Vertex& v : quad.Vertices()) {
    EXPECT_EQ(v.normal, glm::vec3(0, 0, -1)) << "towards a camera looking along +Z";
    EXPECT_NEAR(v.uv.x, v.position.x + 0.5f, 1e-6) << "image left to right along +X";
    EXPECT_NEAR(v.uv.y, 0.5f - v.position.y, 1e-6) << "image top at +Y";
  }
}

TEST(Primitives, SharedMeshesAreBuiltOnce) {
  EXPECT_EQ(PrimitiveMesh(PrimitiveShape::Box).get(), PrimitiveMesh(PrimitiveShape::Box).get());
  EXPECT_NE(PrimitiveMesh(PrimitiveShape::Box)->Id(), PrimitiveMesh(PrimitiveShape::Quad)->Id());
}

}  // namespace
}  // namespace platform::render
