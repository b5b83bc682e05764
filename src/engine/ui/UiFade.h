#pragma once
// An alpha applied to its object's widgets and all below them (fades of whole panels).
#include "engine/core/Component.h"

namespace platform::ui {

class UiFade : public Component {
public:
  float alpha = 1;
  /// Whether the widgets below take pointer input.
  bool interactable = true;
};

/// The product of the fades from `object` up to its canvas.
float EffectiveAlpha(const SceneObject& object);

}  // namespace platform::ui
