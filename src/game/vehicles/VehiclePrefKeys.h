#pragma once
// The preference keys the touch controls write, each spelled once. Stored files of earlier versions
// hold these exact names, so a key is never renamed.
#include <string_view>

namespace Velkaro {

/// int, where the touch pad sits: 1 bottom left (mirrored), anything else bottom right; default 0.
inline constexpr std::string_view kPadOnLeftKey = "PadOnLeft";

}  // namespace Velkaro
