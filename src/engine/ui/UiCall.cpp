/*
 * Turns bindings from scene data into messages: each call sends its operation, with the argument
 * its kind selects, to the target object in list order.
 */
#include "engine/ui/UiCall.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace platform::ui {

Value UiCall::argument() const {
  if (kind == "number") return Value(number);
  if (kind == "bool") return Value(flag);
  if (kind == "string") return Value(text);
  // "none" and any unrecognised kind both pass an empty value.
  return Value();
}

void InvokeAll(const std::vector<UiCall>& calls) {
  for (const UiCall& call : calls) {
    SceneObject* target = call.target.get();
    if (!target) {
      GetWorld().LogOnce("a binding to `" + call.op + "` has no target object");
      // One binding without a target does not stop those after it.
      continue;
    }
    target->Message(call.op, call.argument());
  }
}

void RegisterUiCall() {
  types()
      .AddRecord<UiCall>("UiCall")
      .Field("target", &UiCall::target)
      .Field("op", &UiCall::op)
      .Field("number", &UiCall::number)
      .Field("flag", &UiCall::flag)
      .Field("text", &UiCall::text)
      .Field("kind", &UiCall::kind);
}

}  // namespace platform::ui
