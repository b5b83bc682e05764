/*
 * Renders an argument as log text according to the kind it holds.
 */
#include "engine/base/Value.h"

#include <sstream>

namespace platform {

std::string Value::Describe() const {
  if (isNone()) return "no argument";
  if (isBool()) return flag() ? "true" : "false";
  if (isString()) return "\"" + text() + "\"";
  // Default stream format: 2.0 prints as 2, 1234567 as 1.23457e+06.
  std::ostringstream out;
  out << number();
  return out.str();
}

}  // namespace platform
