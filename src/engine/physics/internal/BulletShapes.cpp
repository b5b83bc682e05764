/*
 * Turns collider descriptions into Bullet shapes and answers point and ray questions about the
 * result in closed form. BuildShape picks the Build overload for the concrete shape; each returns
 * the shape with the offset of its origin from the pose, or an error text for unusable data. Once
 * a collision object exists, RaySolidOf copies its pose and size into a small record, and
 * ExactRayEntry tests rays against that record without touching the object again. Bullet reads
 * height and mesh data in place, so those arrays live in BuiltShape beside the shape and must stay
 * unchanged as long as it does.
 */
#include "BulletShapes.h"

#include <algorithm>
#include <cmath>

#include <glm/common.hpp>

namespace platform::physics {
namespace {

// Bullet keeps convex shapes a margin's width rounded; a thin box gets a thinner margin so it keeps its size.
constexpr float kBoxMargin = 0.04f;     // units
constexpr float kSmallestSize = 1e-4f;  // units; zero sizes become this

// Gives every solid a positive size, so a collider flattened by a zero scale still has a usable
// shape.
float Size(float value) { return std::max(std::abs(value), kSmallestSize); }

BuiltShape Failed(std::string error) {
  BuiltShape built;
  built.error = std::move(error);
  return built;
}

BuiltShape Build(const Box& box, glm::vec3 scale) {
  // The floor applies after scaling: a half extent of 2 at scale 0 becomes 0.0001, not 0.
  const btVector3 half(Size(box.halfExtents.x * scale.x), Size(box.halfExtents.y * scale.y),
                       Size(box.halfExtents.z * scale.z));
  auto shape = std::make_unique<btBoxShape>(half);
  // A tenth of the thinnest half extent, capped: a half extent of 0.1 gives a margin of 0.01,
  // while 0.4 or more gives the full 0.04.
  shape->setMargin(std::min(kBoxMargin, 0.1f * half[half.minAxis()]));
  BuiltShape built;
  built.shape = std::move(shape);
  built.offset = box.center * scale;
  return built;
}

BuiltShape Build(const Sphere& sphere, glm::vec3 scale) {
  BuiltShape built;
  // A sphere cannot stretch, so the largest scale component decides: radius 0.5 at scale (1, 2, 3)
  // becomes 1.5. The centre still scales per axis.
  built.shape = std::make_unique<btSphereShape>(Size(sphere.radius * std::max({scale.x, scale.y, scale.z})));
  built.offset = sphere.center * scale;
  return built;
}

BuiltShape Build(const Capsule& capsule, glm::vec3 scale) {
  // The capsule stands along y, so x and z widen it and y lengthens it.
  const float radius = Size(capsule.radius * std::max(scale.x, scale.z));
  // The described height runs from tip to tip, so both radii come off it: height 2 with radius 0.5
  // leaves 1 between the cap centres. A height of 1 or less leaves 0, which is a sphere.
  const float height = std::abs(capsule.height * scale.y);
  BuiltShape built;
  // Bullet's capsule height is the distance between the two cap centres.
  built.shape = std::make_unique<btCapsuleShape>(radius, std::max(0.0f, height - 2.0f * radius));
  built.offset = capsule.center * scale;
  return built;
}

BuiltShape Build(const Plane& plane, glm::vec3 scale) {
  BuiltShape built;
  // Only the height is kept. The shape stays null with no error, so a null shape alone does not
  // mean failure; check the error text.
  built.offset = {0.0f, plane.height * scale.y, 0.0f};
  return built;
}

BuiltShape Build(const HeightField& field, glm::vec3 scale) {
  if (field.columns < 2 || field.rows < 2)
    return Failed("a height field needs at least 2 x 2 samples, got " + std::to_string(field.columns) + " x " +
                  std::to_string(field.rows));
  // Multiplied as size_t so that large dimensions do not overflow int. Together with the check
  // above, this also guarantees at least four heights, so the minimum and maximum below exist.
  if (field.heights.size() != static_cast<size_t>(field.columns) * static_cast<size_t>(field.rows))
    return Failed("a height field of " + std::to_string(field.columns) + " x " + std::to_string(field.rows) +
                  " samples needs as many heights, got " + std::to_string(field.heights.size()));
  // Written as a negation so that NaN is refused too.
  if (!(field.spacing > 0.0f)) return Failed("a height field needs a positive spacing");

  BuiltShape built;
  built.heights = field.heights;
  const auto [lowest, highest] = std::minmax_element(built.heights.begin(), built.heights.end());
  // The shape keeps a pointer to the copied heights, not to the caller's. Moving BuiltShape keeps
  // the vector's buffer and so the pointer; resizing the vector would break it. The 1 makes y the
  // up axis.
  auto shape = std::make_unique<btHeightfieldTerrainShape>(field.columns, field.rows, built.heights.data(), *lowest,
                                                           *highest, 1, false);
  // The samples are one unit apart in Bullet's own frame, so the spacing goes into the horizontal
  // scaling. With heights from 2 to 6 and a y scale of 3, the offset below is 0.5 * 8 * 3 = 12.
  shape->setLocalScaling(btVector3(field.spacing * scale.x, scale.y, field.spacing * scale.z));
  // Bullet centres the field on its bounding box, heights included.
  built.offset = glm::vec3(0.0f, 0.5f * (*lowest + *highest) * scale.y, 0.0f);
  built.shape = std::move(shape);
  return built;
}

BuiltShape Build(const TriangleMesh& mesh, glm::vec3 scale) {
  static_assert(sizeof(glm::vec3) == 3 * sizeof(btScalar), "Bullet reads the vertices as packed scalars");
  if (mesh.indices.empty() || mesh.indices.size() % 3 != 0)
    return Failed("a triangle mesh needs three indices per triangle, got " + std::to_string(mesh.indices.size()));
  // Bullet does not check indices itself. Passing this loop with at least one index also proves
  // that there is a vertex, which taking the address of the first one below relies on.
  for (std::uint32_t index : mesh.indices)
    if (index >= mesh.vertices.size())
      return Failed("triangle mesh index " + std::to_string(index) + " is past its " +
                    std::to_string(mesh.vertices.size()) + " vertices");

  BuiltShape built;
  built.vertices.reserve(mesh.vertices.size());
  // The scale is baked into the copied vertices, so the shape needs no local scaling.
  for (glm::vec3 vertex : mesh.vertices) built.vertices.push_back(vertex * scale);
  built.indices.assign(mesh.indices.begin(), mesh.indices.end());
  built.mesh = std::make_unique<btTriangleIndexVertexArray>(
      static_cast<int>(built.indices.size() / 3), built.indices.data(), static_cast<int>(3 * sizeof(int)),
      static_cast<int>(built.vertices.size()), &built.vertices[0].x, static_cast<int>(sizeof(glm::vec3)));
  // Building the tree reads the vertices and indices at once, so both must be filled before this
  // line.
  built.shape = std::make_unique<btBvhTriangleMeshShape>(built.mesh.get(), true);
  return built;
}

}  // namespace

// Moves the point into the object's frame, where each solid is centred on the origin and aligned
// with the axes. The object must have a shape, which a plane does not.
bool InsideSolid(const btCollisionObject& object, const btVector3& worldPoint) {
  const btVector3 local = object.getWorldTransform().invXform(worldPoint);
  const btCollisionShape* shape = object.getCollisionShape();
  switch (shape->getShapeType()) {
    case BOX_SHAPE_PROXYTYPE: {
      const btVector3 half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
      return std::abs(local.x()) <= half.x() && std::abs(local.y()) <= half.y() && std::abs(local.z()) <= half.z();
    }
    case SPHERE_SHAPE_PROXYTYPE: {
      const btScalar radius = static_cast<const btSphereShape*>(shape)->getRadius();
      return local.length2() <= radius * radius;
    }
    case CAPSULE_SHAPE_PROXYTYPE: {
      const auto* capsule = static_cast<const btCapsuleShape*>(shape);
      const btScalar halfHeight = capsule->getHalfHeight();
      // The nearest point on the segment between the cap centres: with a half height of 0.5, a
      // local y of 0.8 is measured from 0.5, and a y of 0.2 from 0.2.
      const btVector3 axisPoint(0, std::clamp(local.y(), -halfHeight, halfHeight), 0);
      return (local - axisPoint).length2() <= capsule->getRadius() * capsule->getRadius();
    }
    default:
      return false;
  }
}

namespace {

std::optional<RayEntry> RayEntersSphere(const btVector3& centre, btScalar radius, const btVector3& origin,
                                        const btVector3& direction, btScalar length) {
  // Solves |fromCentre + s * direction| = radius for the smaller s, which needs a unit direction.
  // From 5 units in front of the centre with radius 1, along is -5, beyond is 24 and the
  // discriminant is 1, so the entry is at 4.
  const btVector3 fromCentre = origin - centre;
  const btScalar along = fromCentre.dot(direction);
  const btScalar beyond = fromCentre.length2() - radius * radius;
  if (beyond <= 0 || along > 0) return std::nullopt;  // from inside or on it, or heading away
  const btScalar discriminant = along * along - beyond;
  if (discriminant < 0) return std::nullopt;
  const btScalar distance = -along - std::sqrt(discriminant);
  if (distance < 0 || distance > length) return std::nullopt;
  return RayEntry{distance, (origin + direction * distance - centre) / radius};
}

// The slab test in the box's own frame: the ray enters at the last of the three entries into the slabs.
std::optional<RayEntry> RayEntersBox(const btTransform& pose, const btVector3& half, const btVector3& origin,
                                     const btVector3& direction, btScalar length) {
  const btVector3 from = pose.invXform(origin);
  // A direction only turns and is not shifted. It keeps its unit length, so distances found in the
  // box's frame hold in the world.
  const btVector3 along = pose.getBasis().transpose() * direction;
  // Starting at the ray's length makes a box beyond its end a miss: an entry at 4 on a ray 3 long
  // gives enter > leave.
  btScalar enter = -BT_LARGE_FLOAT, leave = length;
  int enterAxis = -1;
  for (int axis = 0; axis < 3; ++axis) {
    // A ray parallel to this pair of faces never crosses them. It misses if it lies outside them;
    // otherwise the axis sets no limit, and dividing by zero is avoided.
    if (along[axis] == 0) {
      if (std::abs(from[axis]) > half[axis]) return std::nullopt;
      continue;
    }
    btScalar entry = (-half[axis] - from[axis]) / along[axis];
    btScalar exit = (half[axis] - from[axis]) / along[axis];
    if (entry > exit) std::swap(entry, exit);
    if (entry > enter) {
      enter = entry;
      enterAxis = axis;
    }
    leave = std::min(leave, exit);
    if (enter > leave) return std::nullopt;
  }
  if (enterAxis < 0 || enter <= 0) return std::nullopt;  // no direction, or the origin is inside or on it
  btVector3 normal(0, 0, 0);
  // The entered face looks back against the ray: moving towards +x enters through the face whose
  // normal is -x.
  normal[enterAxis] = along[enterAxis] > 0 ? -1 : 1;
  return RayEntry{enter, pose.getBasis() * normal};
}

}  // namespace

// The record is a copy, so it must be taken again whenever the object's pose or shape changes.
RaySolid RaySolidOf(const btCollisionObject& object) {
  const btCollisionShape* shape = object.getCollisionShape();
  RaySolid solid;
  solid.pose = object.getWorldTransform();
  if (!shape) return solid;  // a plane
  if (shape->getShapeType() == SPHERE_SHAPE_PROXYTYPE) {
    solid.kind = RaySolid::Kind::Sphere;
    solid.radius = static_cast<const btSphereShape*>(shape)->getRadius();
  } else if (shape->getShapeType() == BOX_SHAPE_PROXYTYPE) {
    solid.kind = RaySolid::Kind::Box;
    solid.half = static_cast<const btBoxShape*>(shape)->getHalfExtentsWithMargin();
  }
  return solid;
}

// Kind::Other gives the same empty answer as a miss, so callers must look at the kind before
// trusting nothing as a miss.
std::optional<RayEntry> ExactRayEntry(const RaySolid& solid, const btVector3& origin, const btVector3& direction,
                                      btScalar length) {
  switch (solid.kind) {
    case RaySolid::Kind::Sphere:
      return RayEntersSphere(solid.pose.getOrigin(), solid.radius, origin, direction, length);
    case RaySolid::Kind::Box:
      return RayEntersBox(solid.pose, solid.half, origin, direction, length);
    case RaySolid::Kind::Other:
      break;
  }
  return std::nullopt;
}

BuiltShape BuildShape(const ColliderShape& shape, glm::vec3 scale) {
  // Taking the absolute scale here lets the Build overloads assume components of zero or more.
  return std::visit([&](const auto& concrete) { return Build(concrete, glm::abs(scale)); }, shape);
}

}  // namespace platform::physics
