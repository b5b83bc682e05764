#pragma once
// Numbers as players read them on the HUD: the shortest decimal text that reads back as the value.
#include <string>

namespace Velkaro {

/// 10 gives "10", 7.5 gives "7.5", -1 gives "-1".
std::string DecimalText(float value);

}  // namespace Velkaro
