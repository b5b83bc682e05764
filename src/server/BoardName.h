#pragma once
// Board names: 3 to 16 characters of letters, digits, space, '-', '_' and '.', not starting or ending
// with a space, and none of a small list of words. Nothing else, so a name shows the same in every
// font and never carries markup, an address or a phone number's punctuation.
#include <string>
#include <string_view>

namespace platform::server {

/// Empty when `name` may stand on a board, else why not.
std::string BoardNameProblem(std::string_view name);

}  // namespace platform::server
