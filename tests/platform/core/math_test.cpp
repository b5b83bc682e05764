// Euler angles, angle interpolation, directions and random ranges.
#include "platform/core/Math.h"
#include "platform/core/Random.h"

#include <gtest/gtest.h>

using namespace platform;

namespace {

// Pins the conventions other code relies on: the range of angles read back, which way positive
// turns go, the arc an interpolation takes and the ends of random ranges. Vectors are compared one
// component at a time, within a tolerance.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

TEST(MathTest, EulerReadBackIsInZeroTo360) {
  struct Case {
    Vec3 given, readBack;
  } cases[] = {
      {{0, 0, 0}, {0, 0, 0}},       {{0, -90, 0}, {0, 270, 0}},  {{0, 450, 0}, {0, 90, 0}},
      {{30, 45, 10}, {30, 45, 10}}, {{-30, 0, 0}, {330, 0, 0}},  {{0, 359.5f, 0}, {0, 359.5f, 0}},
      {{10, 200, 350}, {10, 200, 350}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.given.x << "," << c.given.y << "," << c.given.z);
    // Angles are compared as plain numbers, without wrapping, so 360 in place of 0 or -90 in place
    // of 270 fails.
    ExpectVec(EulerFromQuat(QuatFromEuler(c.given)), c.readBack, 2e-3f);
  }
}

TEST(MathTest, PositiveYawTurnsRight) {
  ExpectVec(QuatFromEuler({0, 90, 0}) * kWorldForward, {1, 0, 0});
  ExpectVec(QuatFromEuler({0, -90, 0}) * kWorldForward, {-1, 0, 0});
  // A positive pitch points the nose down.
  ExpectVec(QuatFromEuler({90, 0, 0}) * kWorldForward, {0, -1, 0});
  EXPECT_NEAR(SignedAngle(kWorldForward, kWorldRight, kWorldUp), 90, 1e-3);
  EXPECT_NEAR(SignedAngle(kWorldForward, -kWorldRight, kWorldUp), -90, 1e-3);
  // The direction given here is not of unit length; only where it points counts.
  ExpectVec(EulerFromQuat(LookRotation({1, 0, 1})), {0, 45, 0});
}

TEST(MathTest, LerpAngleTakesTheShorterArcAndClampsT) {
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {350, 10, 0.5f, 360},  {10, 350, 0.5f, 0},   {0, 90, 2, 90},      {0, 90, -1, 0},
      {170, -170, 0.5f, 180}, {0, 180, 0.5f, 90}, {720, 0, 1, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    // Both sides are wrapped because equal headings can differ by whole turns: from 350 to 10 the
    // way is +20, half of it gives 360, which is the same as 0.
    EXPECT_NEAR(WrapDegrees(LerpAngle(c.a, c.b, c.t)), WrapDegrees(c.expected), 1e-3);
  }
}

TEST(RandomTest, WholeRangeExcludesUpperEndRealRangeIncludesBoth) {
  Random random(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    // The lower end has to turn up at least once in the 2000 draws; for the real range only the
    // bounds are checked, not that either end is reached.
    sawMin = sawMin || v == 0;
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  // A range whose ends are equal returns that value, even for whole numbers, where the upper end
  // is otherwise excluded.
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  // Equal seeds must give equal sequences, so a seeded run can be repeated.
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
