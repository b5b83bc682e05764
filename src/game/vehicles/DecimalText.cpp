/*
 * Formats through std::to_chars into a stack buffer, so no locale changes the decimal point.
 */
#include "game/vehicles/DecimalText.h"

#include <charconv>

namespace Velkaro {

std::string DecimalText(float value) {
  char buffer[32];
  char* end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
  return std::string(buffer, end);
}

}  // namespace Velkaro
