/*
 * Rewrites two labels each frame with the current movement vectors of their touch pads.
 */
#include "game/vehicles/InfoTouches.h"

#include "engine/core/TypeRegistry.h"
#include "game/vehicles/DecimalText.h"
#include "game/vehicles/SimpleTouchController.h"

#include <string>
#include <string_view>

namespace {

// Each side is independent: a missing label or pad skips that side alone and leaves its text as it
// was.
void ShowVector(const platform::Ref<platform::ui::UiText>& text, const platform::Ref<SimpleTouchController>& pad,
                std::string_view title) {
  platform::ui::UiText* label = text.get();
  SimpleTouchController* controller = pad.get();
  if (!label || !controller) return;
  platform::Vec2 v = controller->movementVector;
  // A vector of (0.5, -1) titled "Left Touch:" gives three lines: the title, "x: 0.5" and "y: -1".
  label->SetText(std::string(title) + "\nx: " + Velkaro::DecimalText(v.x) + "\ny: " + Velkaro::DecimalText(v.y));
}

}  // namespace

void InfoTouches::OnFrame() {
  ShowVector(leftText, leftController, "Left Touch:");
  ShowVector(rightText, rightController, "Right Touch:");
}

void InfoTouches::Register() {
  platform::types()
      .Add<InfoTouches>("InfoTouches")
      .Field("leftText", &InfoTouches::leftText)
      .Field("rightText", &InfoTouches::rightText)
      .Field("leftController", &InfoTouches::leftController)
      .Field("rightController", &InfoTouches::rightController);
}
