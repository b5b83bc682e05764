#include "game/vehicles/PadSide.h"

#include "engine/core/SceneObject.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiRect.h"
#include "game/vehicles/VehiclePrefKeys.h"

namespace {

// The same rectangle seen in a mirror down the middle of its parent; twice is no change.
void MirrorHorizontally(platform::ui::UiRect& rect) {
  const float anchorMin = rect.anchorMin.x;
  rect.anchorMin.x = 1 - rect.anchorMax.x;
  rect.anchorMax.x = 1 - anchorMin;
  rect.pivot.x = 1 - rect.pivot.x;
  rect.anchoredPosition.x = -rect.anchoredPosition.x;
}

}  // namespace

void PadSide::OnStarted() { Apply(platform::Prefs().GetInt(Velkaro::kPadOnLeftKey, 0) == 1); }

void PadSide::Toggle() {
  const bool left = !mirrored_;
  platform::Prefs().SetInt(Velkaro::kPadOnLeftKey, left ? 1 : 0);
  Apply(left);
}

void PadSide::Apply(bool left) {
  if (platform::SceneObject* object = pad.get(); object && left != mirrored_) {
    // Every layout the pad has (landscape and portrait) moves to the same side.
    for (const auto& component : object->components()) {
      if (auto* rect = dynamic_cast<platform::ui::UiRect*>(component.get())) MirrorHorizontally(*rect);
    }
    mirrored_ = left;
  }
  if (platform::ui::UiText* text = label.get()) text->SetTextKey(mirrored_ ? leftTextKey : rightTextKey);
}

void PadSide::Register() {
  platform::types()
      .Add<PadSide>("PadSide")
      .Field("pad", &PadSide::pad)
      .Field("label", &PadSide::label)
      .Field("rightTextKey", &PadSide::rightTextKey)
      .Field("leftTextKey", &PadSide::leftTextKey)
      .Op("Toggle", &PadSide::Toggle);
}
