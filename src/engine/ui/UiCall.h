#pragma once
// An operation bound by name in scene data: a button's click or a drag area's event calls the
// operation `op` on every component of `target` that has it, with an optional argument.
#include "engine/core/Ref.h"
#include "engine/base/Value.h"

#include <string>
#include <vector>

namespace platform::ui {

struct UiCall {
  ObjectRef target;
  std::string op;
  /// Argument kinds in data: "argument": 1.5 | true | "text"; absent = none.
  float number = 0;
  bool flag = false;
  std::string text;
  /// Which of the above is passed: "none", "number", "bool" or "string".
  std::string kind = "none";

  Value argument() const;
};

/// Calls every binding; a missing target or operation is logged once and skipped.
void InvokeAll(const std::vector<UiCall>& calls);
/// Registers the record so scene data can set it (called by RegisterUiTypes).
void RegisterUiCall();

}  // namespace platform::ui
