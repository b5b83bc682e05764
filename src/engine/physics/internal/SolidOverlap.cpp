#include "SolidOverlap.h"

#include <cmath>

namespace platform::physics {
namespace {

// Keeps the cross-product axes of near-parallel edges from deciding on rounding noise.
constexpr btScalar kParallel = btScalar(1e-6);

bool SpheresOverlap(const RaySolid& a, const RaySolid& b) {
  const btScalar reach = a.radius + b.radius;
  return (a.pose.getOrigin() - b.pose.getOrigin()).length2() <= reach * reach;
}

// The point of the box nearest the sphere's centre, in the box's frame.
bool SphereOverlapsBox(const RaySolid& sphere, const RaySolid& box) {
  const btVector3 centre = box.pose.invXform(sphere.pose.getOrigin());
  const btVector3& half = box.half;
  btVector3 nearest;
  for (int axis = 0; axis < 3; ++axis) nearest[axis] = btClamped(centre[axis], -half[axis], half[axis]);
  return (centre - nearest).length2() <= sphere.radius * sphere.radius;
}

// Separating axes: the three faces of each box and the nine edge-by-edge crosses, in A's frame.
bool BoxesOverlap(const RaySolid& a, const RaySolid& b) {
  const btTransform& poseA = a.pose;
  const btTransform& poseB = b.pose;
  const btVector3 &ha = a.half, &hb = b.half;
  const btMatrix3x3 rotation = poseA.getBasis().transposeTimes(poseB.getBasis());  // B's axes in A's frame
  const btVector3 t = poseA.getBasis().transpose() * (poseB.getOrigin() - poseA.getOrigin());
  btScalar r[3][3], absR[3][3];
  for (int i = 0; i < 3; ++i)
    for (int j = 0; j < 3; ++j) {
      r[i][j] = rotation[i][j];
      absR[i][j] = std::abs(r[i][j]) + kParallel;
    }
  for (int i = 0; i < 3; ++i) {
    const btScalar rb = hb[0] * absR[i][0] + hb[1] * absR[i][1] + hb[2] * absR[i][2];
    if (std::abs(t[i]) > ha[i] + rb) return false;
  }
  for (int j = 0; j < 3; ++j) {
    const btScalar ra = ha[0] * absR[0][j] + ha[1] * absR[1][j] + ha[2] * absR[2][j];
    if (std::abs(t[0] * r[0][j] + t[1] * r[1][j] + t[2] * r[2][j]) > ra + hb[j]) return false;
  }
  for (int i = 0; i < 3; ++i) {
    const int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
    for (int j = 0; j < 3; ++j) {
      const int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
      const btScalar ra = ha[i1] * absR[i2][j] + ha[i2] * absR[i1][j];
      const btScalar rb = hb[j1] * absR[i][j2] + hb[j2] * absR[i][j1];
      if (std::abs(t[i2] * r[i1][j] - t[i1] * r[i2][j]) > ra + rb) return false;
    }
  }
  return true;
}

}  // namespace

bool SolidsOverlap(const RaySolid& a, const RaySolid& b) {
  const bool aIsBox = a.kind == RaySolid::Kind::Box, bIsBox = b.kind == RaySolid::Kind::Box;
  if (aIsBox && bIsBox) return BoxesOverlap(a, b);
  if (aIsBox) return SphereOverlapsBox(b, a);
  if (bIsBox) return SphereOverlapsBox(a, b);
  return SpheresOverlap(a, b);
}

}  // namespace platform::physics
