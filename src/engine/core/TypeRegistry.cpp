/*
 * Finds types, operations and fields by name, and converts message arguments to operation
 * parameters. An operation's stored call runs a converter first and gives up when it returns
 * false, which leaves `out` as it was.
 */
#include "engine/core/TypeRegistry.h"

#include <cmath>

namespace platform {

// The result points into `ops`, so registering another operation on this type may invalidate it.
const OpInfo* TypeInfo::FindOp(std::string_view op) const {
  for (const OpInfo& info : ops) {
    if (info.name == op) return &info;
  }
  return nullptr;
}

const FieldDef<Component>* TypeInfo::FindField(std::string_view field) const {
  for (const auto& def : fields) {
    if (def.name == field) return &def;
  }
  return nullptr;
}

bool ConvertArgument(const Value& value, int& out) {
  if (value.isNumber()) {
    double rounded = std::round(value.number());
    // Checked before the cast, which is undefined outside int's range: 2.5 becomes 3, but
    // 2147483647.5 rounds up and is refused.
    if (!std::isfinite(rounded) || rounded < -2147483648.0 || rounded > 2147483647.0) return false;
    out = int(rounded);
    return true;
  }
  if (value.isBool()) {
    out = value.flag() ? 1 : 0;
    return true;
  }
  return false;
}

bool ConvertArgument(const Value& value, float& out) {
  if (value.isNumber()) {
    out = float(value.number());
    return true;
  }
  if (value.isBool()) {
    out = value.flag() ? 1.0f : 0.0f;
    return true;
  }
  return false;
}

bool ConvertArgument(const Value& value, bool& out) {
  if (value.isBool()) {
    out = value.flag();
    return true;
  }
  if (value.isNumber()) {
    out = value.number() != 0;
    return true;
  }
  return false;
}

bool ConvertArgument(const Value& value, std::string& out) {
  if (value.isString()) {
    out = value.text();
    return true;
  }
  // An absent value is refused, while numbers and flags pass as their description.
  if (value.isNone()) return false;
  out = value.Describe();
  return true;
}

void StartRoutineOf(Component& owner, Routine routine) { owner.StartRoutine(std::move(routine)); }

const TypeInfo* TypeRegistry::Find(std::string_view name) const {
  auto found = byName_.find(name);
  return found == byName_.end() ? nullptr : found->second;
}

TypeRegistry& types() {
  // Built on the first call, so static initializers in other files can already register types.
  static TypeRegistry registry;
  return registry;
}

}  // namespace platform
