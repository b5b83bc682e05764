#pragma once
// The short pop of a value where something happened ("+10" over a coin taken, "-1" where an obstacle
// hit the player's car): a copy of a template carrying a TextMesh, which its own clip lifts and its
// own timer removes.
#include "engine/base/Math.h"
#include "engine/core/Ref.h"

#include <string>

namespace Velkaro {

/// "+10", "-1", "+2.5": the value with its sign, in its shortest form.
std::string SignedValueText(float value);
/// Copies `popTemplate` (when set) at `at` and writes `value` into the first TextMesh of the copy.
void ShowValuePop(const platform::TransformRef& popTemplate, platform::Vec3 at, float value);

}  // namespace Velkaro
