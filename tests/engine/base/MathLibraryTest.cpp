// The program's own elementary functions: close to the C library's long double ones over a sweep of
// arguments, right in every quadrant, and the values the C standard fixes at zeros, infinities and NaN.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <limits>

namespace {

constexpr double kEps = std::numeric_limits<double>::epsilon();
constexpr double kInf = std::numeric_limits<double>::infinity();
const double kNan = std::nan("");

// Within `ulps` units in the last place of the reference (or of 1 for values below 1, where a reduced
// argument's absolute error is what counts).
void ExpectClose(double actual, long double reference, double ulps, const char* what, double x) {
  const double scale = std::max(1.0, std::abs(double(reference)));
  EXPECT_LE(std::abs(actual - double(reference)), ulps * kEps * scale) << what << "(" << x << ")";
}

TEST(MathLibraryTest, TrigonometryAndExponentsMatchLongDoubleAcrossASweep) {
  for (double x = -200; x <= 200; x += 0.173) {
    ExpectClose(std::sin(x), sinl(x), 4, "sin", x);
    ExpectClose(std::cos(x), cosl(x), 4, "cos", x);
    ExpectClose(std::atan(x), atanl(x), 4, "atan", x);
    ExpectClose(std::tanh(x), tanhl(x), 4, "tanh", x);
    ExpectClose(std::exp(x / 4), expl(x / 4), 8, "exp", x / 4);
    ExpectClose(std::exp2(x / 4), exp2l(x / 4), 8, "exp2", x / 4);
    if (x > 0) {
      ExpectClose(std::log(x), logl(x), 4, "log", x);
      ExpectClose(std::log2(x), log2l(x), 4, "log2", x);
      ExpectClose(std::pow(x, 1.7), powl(x, 1.7L), 64, "pow", x);
    }
  }
  for (double x = -1; x <= 1; x += 0.0137) {
    ExpectClose(std::asin(x), asinl(x), 8, "asin", x);
    ExpectClose(std::acos(x), acosl(x), 8, "acos", x);
  }
  ExpectClose(std::sin(123456.789), sinl(static_cast<long double>(123456.789)), 8, "sin", 123456.789);
  ExpectClose(std::hypot(3e200, 4e200), 5e200L, 2, "hypot", 3e200);
}

// Far arguments reach them from hostile numbers only, but must still give sines, not garbage: the
// sweep walks every exponent up to the largest double, so each word of 2/pi the reduction holds is used.
TEST(MathLibraryTest, SineAndCosineOfFarArgumentsMatchLongDouble) {
  for (double x = 1.2345; x < std::numeric_limits<double>::max() / 1.9; x *= 1.9) {
    for (double signed_x : {x, -x}) {
      ExpectClose(std::sin(signed_x), sinl(signed_x), 4, "sin", signed_x);
      ExpectClose(std::cos(signed_x), cosl(signed_x), 4, "cos", signed_x);
    }
  }
  // Either side of where the reduction changes method.
  for (double x = 1.6e6 - 3; x < 1.6e6 + 3; x += 0.37) ExpectClose(std::sin(x), sinl(x), 4, "sin", x);
  // The double nearest a multiple of pi/2 relative to its size: its sine needs 60 more bits of pi/2.
  const double nearMultiple = std::ldexp(6381956970095103.0, 797);
  const long double reference = cosl(nearMultiple);
  EXPECT_LE(std::abs(std::cos(nearMultiple) - double(reference)), 1e-14 * std::abs(double(reference)));
}

TEST(MathLibraryTest, HugeAndEdgeArgumentsStayInRange) {
  const double denormal = std::numeric_limits<double>::denorm_min();
  const double cases[] = {1e18, 1e19, 1e20, 1e22, 1e30, 1e300, std::numeric_limits<double>::max(),
                          -std::numeric_limits<double>::max(), std::numeric_limits<float>::max(), denormal, -denormal,
                          std::numeric_limits<double>::min(), 0.0, -0.0};
  for (double x : cases) {
    SCOPED_TRACE(x);
    const double s = std::sin(x), c = std::cos(x);
    EXPECT_LE(std::abs(s), 1.0);
    EXPECT_LE(std::abs(c), 1.0);
    EXPECT_NEAR(s * s + c * c, 1.0, 4 * kEps);
    double sincosS = 0, sincosC = 0;
    sincos(x, &sincosS, &sincosC);
    EXPECT_EQ(sincosS, s);
    EXPECT_EQ(sincosC, c);
    EXPECT_TRUE(std::isfinite(std::tan(x)));
    const double floatMax = std::numeric_limits<float>::max();
    const float f = static_cast<float>(std::clamp(x, -floatMax, floatMax)), sf = std::sin(f), cf = std::cos(f);
    EXPECT_LE(std::abs(sf), 1.0f);
    EXPECT_LE(std::abs(cf), 1.0f);
    EXPECT_NEAR(sf * sf + cf * cf, 1.0f, 4 * std::numeric_limits<float>::epsilon());
  }
  // Small arguments keep their sign, -0 included.
  EXPECT_TRUE(std::signbit(std::sin(-0.0)));
  EXPECT_EQ(std::sin(-denormal), -denormal);
  EXPECT_EQ(std::cos(denormal), 1.0);
}

TEST(MathLibraryTest, Atan2KnowsItsQuadrantsAndSignedZeros) {
  struct Case {
    double y, x, expected;
  } cases[] = {
      {1, 1, M_PI / 4},        {1, -1, 3 * M_PI / 4},   {-1, -1, -3 * M_PI / 4}, {-1, 1, -M_PI / 4},
      {0.0, -1, M_PI},         {-0.0, -1, -M_PI},       {0.0, -0.0, M_PI},       {-0.0, 0.0, -0.0},
      {1, 0, M_PI / 2},        {-1, 0, -M_PI / 2},      {kInf, kInf, M_PI / 4},  {1, -kInf, M_PI},
      {-kInf, -kInf, -3 * M_PI / 4},
  };
  for (const Case& c : cases) {
    const double actual = std::atan2(c.y, c.x);
    EXPECT_NEAR(actual, c.expected, 4 * kEps) << "atan2(" << c.y << ", " << c.x << ")";
    EXPECT_EQ(std::signbit(actual), std::signbit(c.expected)) << "atan2(" << c.y << ", " << c.x << ")";
  }
}

TEST(MathLibraryTest, PowAndLogGiveTheStandardsValuesAtTheEdges) {
  struct Case {
    double x, y, expected;
  } cases[] = {
      {-2, 3, -8},     {-2, 2, 4},      {2, -1, 0.5},   {0.0, -1, kInf}, {-0.0, -1, -kInf}, {0.0, 2, 0},
      {-0.0, 3, -0.0}, {kNan, 0, 1},    {1, kNan, 1},   {-1, kInf, 1},   {0.5, kInf, 0},   {2, -kInf, 0},
      {-kInf, 3, -kInf}, {-kInf, -3, -0.0}, {kInf, 0.5, kInf},
  };
  for (const Case& c : cases) {
    const double actual = std::pow(c.x, c.y);
    EXPECT_EQ(actual, c.expected) << "pow(" << c.x << ", " << c.y << ")";
    EXPECT_EQ(std::signbit(actual), std::signbit(c.expected)) << "pow(" << c.x << ", " << c.y << ")";
  }
  EXPECT_TRUE(std::isnan(std::pow(-2.0, 0.5)));
  EXPECT_TRUE(std::isnan(std::log(-1.0)));
  EXPECT_EQ(std::log(0.0), -kInf);
  EXPECT_EQ(std::log2(1024.0), 10.0);
  EXPECT_EQ(std::exp(1000.0), kInf);
  EXPECT_EQ(std::exp(-1000.0), 0.0);
  EXPECT_TRUE(std::isnan(std::sin(kInf)));
  EXPECT_TRUE(std::isnan(std::asin(1.5)));
}

TEST(MathLibraryTest, FloatVersionsAreTheDoubleOnesRoundedOnce) {
  for (float x = -50; x <= 50; x += 0.731f) {
    const double d = x;
    EXPECT_EQ(std::sin(x), float(std::sin(d))) << x;
    EXPECT_EQ(std::cos(x), float(std::cos(d))) << x;
    EXPECT_EQ(std::atan2(x, 0.7f), float(std::atan2(d, double(0.7f)))) << x;
    EXPECT_EQ(std::pow(std::abs(x), 1.3f), float(std::pow(std::abs(d), double(1.3f)))) << x;
    float s = 0, c = 0;
    sincosf(x, &s, &c);
    EXPECT_EQ(s, std::sin(x)) << x;
    EXPECT_EQ(c, std::cos(x)) << x;
  }
}

}  // namespace
