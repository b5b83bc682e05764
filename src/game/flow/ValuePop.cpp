/*
 * Copies a pop template into the world and writes a signed number into it; an unset template means
 * no pop.
 */
#include "game/flow/ValuePop.h"

#include "engine/core/Engine.h"
#include "engine/render/scene/TextMesh.h"
#include "game/vehicles/DecimalText.h"

namespace Velkaro {

// The prefix carries the sign, so the digits come from the absolute value; 0 gets a plus.
std::string SignedValueText(float value) { return (value >= 0 ? "+" : "-") + DecimalText(std::abs(value)); }

void ShowValuePop(const platform::TransformRef& popTemplate, platform::Vec3 at, float value) {
  const platform::Transform* source = popTemplate.get();
  if (!source) return;
  platform::SceneObject& pop = platform::GetWorld().Copy(source->object(), at, platform::Quat(1, 0, 0, 0));
  if (auto* text = pop.GetInChildren<platform::render::TextMesh>()) {
    text->text = SignedValueText(value);
    // Values of 0 or more keep the template's own colour.
    if (value < 0) text->color = {1, 0.3f, 0.25f, 1};
  }
}

}  // namespace Velkaro
