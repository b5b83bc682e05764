#include "engine/input/Tilt.h"

#include <glm/glm.hpp>

#include <algorithm>
#include <cmath>

namespace platform {

float LeanTowardScreenRight(const OrientationReading& reading) {
  const float beta = glm::radians(reading.beta);
  const float gamma = glm::radians(reading.gamma);
  const float turn = glm::radians(reading.screenTurn);
  // Gravity in the device's frame (x right, y up its natural screen), and the screen's right in it.
  const glm::vec2 down{std::cos(beta) * std::sin(gamma), -std::sin(beta)};
  const glm::vec2 screenRight{std::cos(turn), -std::sin(turn)};
  return glm::degrees(std::asin(std::clamp(glm::dot(down, screenRight), -1.0f, 1.0f)));
}

}  // namespace platform
