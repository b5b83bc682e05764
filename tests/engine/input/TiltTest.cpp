// The screen's lean toward its right from a sensor reading, for every way the picture can be turned:
// the right edge going down is a positive lean whichever edge of the device that is.
#include "engine/input/Tilt.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

using platform::LeanTowardScreenRight;
using platform::OrientationReading;

TEST(Tilt, TheScreensRightEdgeDownIsARightLeanUprightOnItsSidesAndUpsideDown) {
  struct Case {
    const char* pose;
    OrientationReading reading;
    float lean;  // degrees
  };
  const float backAndRight = float(std::asin(std::cos(40 * M_PI / 180) * std::sin(20 * M_PI / 180)) * 180 / M_PI);
  const Case cases[] = {
      {"flat", {0, 0, 0}, 0},
      {"upright, flat: the device's right edge down", {0, 25, 0}, 25},
      {"upright, leaning back 40 and right 20", {40, 20, 0}, backAndRight},
      {"upright, tipped forward (top edge down) only", {-30, 0, 0}, 0},
      {"upright, held up and turned 30 clockwise like a wheel", {60, 90, 0}, 30},
      {"on its side (90): the device's bottom edge, the screen's right, down", {25, 0, 90}, 25},
      {"on its side (90): the device's right edge, the screen's top, down", {0, 25, 90}, 0},
      {"on its other side (270): the device's top edge down", {-25, 0, 270}, 25},
      {"upside down (180): the device's left edge down", {0, -25, 180}, 25},
      {"on its side (90), held up and turned 20 clockwise like a wheel", {20, -90 + 1e-3f, 90}, 20},
  };
  for (const Case& c : cases) EXPECT_NEAR(LeanTowardScreenRight(c.reading), c.lean, 0.01f) << c.pose;
}

}  // namespace
