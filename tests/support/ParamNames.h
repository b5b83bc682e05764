#pragma once
// Readable names for parameterised cases: the letters and digits of the case's `name`.
#include <gtest/gtest.h>

#include <cctype>
#include <string>

namespace velkaro_test {

template <class Case>
std::string CaseName(const ::testing::TestParamInfo<Case>& info) {
  std::string name;
  for (char c : std::string(info.param.name)) {
    if (std::isalnum(static_cast<unsigned char>(c))) name += c;
  }
  return name;
}

}  // namespace velkaro_test
