// Euler angles, angle interpolation, directions and random ranges.
#include "engine/base/Math.h"
#include "engine/base/Random.h"

#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

using namespace platform;

namespace {

// Each axis is checked on its own with an absolute tolerance, so one failure still reports the
// other two.
void ExpectVec(Vec3 actual, Vec3 expected, float tolerance = 1e-3f) {
  EXPECT_NEAR(actual.x, expected.x, tolerance);
  EXPECT_NEAR(actual.y, expected.y, tolerance);
  EXPECT_NEAR(actual.z, expected.z, tolerance);
}

// Angles are compared as plain numbers, not modulo 360: -90 must read back as 270 and 450 as 90,
// and a 0 that came back as 360 would fail.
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
    ExpectVec(EulerFromQuat(QuatFromEuler(c.given)), c.readBack, 2e-3f);
  }
}

// FNV-1a over the bits of every value a sweep gives.
class BitsDigest {
public:
  void Add(double v) { Mix(std::bit_cast<uint64_t>(v)); }
  void Add(float v) { Mix(std::bit_cast<uint32_t>(v)); }
  void Add(Vec3 v) { Add(v.x), Add(v.y), Add(v.z); }
  void Add(Quat q) { Add(q.w), Add(q.x), Add(q.y), Add(q.z); }
  uint64_t value() const { return hash_; }

private:
  // Shifting takes the low byte first on a machine of either byte order. The product wraps at 64
  // bits, as unsigned arithmetic defines. A float arrives widened with zeros and still gets eight
  // rounds, so 1.0f and 1.0 digest differently.
  void Mix(uint64_t bits) {
    for (int i = 0; i < 8; ++i) hash_ = (hash_ ^ ((bits >> (8 * i)) & 0xff)) * 0x100000001b3ull;
  }
  uint64_t hash_ = 0xcbf29ce484222325ull;
};

// Recorded runs replay only while these give the bits they gave when the runs were made: a faster
// version must round exactly as the one it replaces, signed zeros included.
TEST(MathTest, ElementaryFunctionsAndEulerTurnsKeepTheirBits) {
  // x grows by repeated addition, so a changed start, step or order of calls alters the digest
  // just as a changed rounding does.
  BitsDigest functions;
  for (double x = -400; x <= 400; x += 0.0917) {
    functions.Add(std::sin(x)), functions.Add(std::cos(x)), functions.Add(std::tan(x));
    // The second argument of atan2 turns negative once x passes 3.7, which takes the sweep into
    // another quadrant.
    functions.Add(std::atan(x)), functions.Add(std::atan2(x, 3.7 - x)), functions.Add(std::tanh(x / 9));
    // The added 1e-3 keeps log's argument above zero, and dividing by 400 keeps asin's within -1
    // to 1.
    functions.Add(std::exp(x / 7)), functions.Add(std::log(std::abs(x) + 1e-3)), functions.Add(std::asin(x / 400));
  }
  EXPECT_EQ(functions.value(), 0x2361b0a1a36c00c8ull) << std::hex << functions.value();

  BitsDigest turns;
  const float zeros[] = {0.0f, -0.0f};
  // The two zeros compare equal but differ in their sign bit, which the digest sees.
  for (float zero : zeros) {
    for (float yaw = -720; yaw <= 720; yaw += 1.37f) {
      for (Vec3 degrees : {Vec3(zero, yaw, zero), Vec3(yaw / 9, yaw, zero), Vec3(zero, zero, yaw), Vec3(yaw, zero, yaw / 5)}) {
        Quat q = QuatFromEuler(degrees);
        turns.Add(q), turns.Add(EulerFromQuat(q));
      }
    }
  }
  EXPECT_EQ(turns.value(), 0x9f0affdba726a0d9ull) << std::hex << turns.value();
}

TEST(MathTest, PositiveYawTurnsRight) {
  ExpectVec(QuatFromEuler({0, 90, 0}) * kWorldForward, {1, 0, 0});
  ExpectVec(QuatFromEuler({0, -90, 0}) * kWorldForward, {-1, 0, 0});
  // A positive pitch points the nose down.
  ExpectVec(QuatFromEuler({90, 0, 0}) * kWorldForward, {0, -1, 0});
  EXPECT_NEAR(SignedAngle(kWorldForward, kWorldRight, kWorldUp), 90, 1e-3);
  EXPECT_NEAR(SignedAngle(kWorldForward, -kWorldRight, kWorldUp), -90, 1e-3);
  ExpectVec(EulerFromQuat(LookRotation({1, 0, 1})), {0, 45, 0});
}

// From 350 to 10 the short way is +20, so halfway is 360; from 10 to 350 it is -20, giving 0.
// Exactly half a turn goes upwards: 0 to 180 gives 90. Both sides are wrapped before comparing, so
// whole turns don't count.
TEST(MathTest, LerpAngleTakesTheShorterArcAndClampsT) {
  struct Case {
    float a, b, t, expected;
  } cases[] = {
      {350, 10, 0.5f, 360},  {10, 350, 0.5f, 0},   {0, 90, 2, 90},      {0, 90, -1, 0},
      {170, -170, 0.5f, 180}, {0, 180, 0.5f, 90}, {720, 0, 1, 720},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.a << " -> " << c.b << " at " << c.t);
    EXPECT_NEAR(WrapDegrees(LerpAngle(c.a, c.b, c.t)), WrapDegrees(c.expected), 1e-3);
  }
}

// Whole draws from 0 to 3 may give 0, 1 or 2. Equal ends return that value, even for whole
// numbers, where the range would otherwise be empty.
TEST(RandomTest, WholeRangeExcludesUpperEndRealRangeIncludesBoth) {
  Random random(7);
  bool sawMin = false;
  for (int i = 0; i < 2000; ++i) {
    int v = random.Range(0, 3);
    ASSERT_GE(v, 0);
    ASSERT_LT(v, 3);
    sawMin = sawMin || v == 0;
    float f = random.Range(-1.0f, 1.0f);
    ASSERT_GE(f, -1.0f);
    ASSERT_LE(f, 1.0f);
  }
  EXPECT_TRUE(sawMin);
  EXPECT_EQ(random.Range(5, 5), 5);
  EXPECT_EQ(random.Range(2.0f, 2.0f), 2.0f);
  Random a(42), b(42);
  for (int i = 0; i < 10; ++i) EXPECT_EQ(a.Range(0, 1000), b.Range(0, 1000));
}

}  // namespace
