#pragma once
// The root of a screen-space interface. Its children lay out in canvas units: the canvas scales a
// reference resolution to the window, matching width and height by `matchWidthOrHeight` (0 width,
// 1 height), so the same layout reads on a landscape desktop window and a portrait phone.
#include "platform/core/Component.h"
#include "platform/core/Math.h"

namespace platform::ui {

class Canvas : public Component {
public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  /// Canvases draw in increasing order; later ones on top.
  int sortOrder = 0;
  /// Whether keyboard and gamepad focus moves onto its buttons; off for a screen whose arrows do
  /// something else (the steering HUD of a run).
  bool keyboardNavigation = true;

  /// Window pixels per canvas unit for a window of `pixels`.
  float ScaleFor(Vec2 pixels) const;
};

}  // namespace platform::ui
