#pragma once
// The root of a screen-space interface. It fills the window's safe area (SafeArea.h), and its children
// lay out in canvas units: the canvas scales a reference resolution to that area, matching width and
// height by `matchWidthOrHeight` (0 width, 1 height) or fitting it inside, so the same layout reads on a landscape desktop window and a phone;
// objects with a UiPortraitRect move to it on a portrait screen.
#include "engine/core/Component.h"
#include "engine/base/Math.h"

namespace platform::ui {

class Canvas : public Component {
public:
  Vec2 referenceResolution{1280, 720};
  float matchWidthOrHeight = 0.5f;
  /// Scale so the whole reference rectangle fits the window (the smaller of the two ratios); the
  /// rectangle is then never cut, and the window's extra length widens the canvas on one axis.
  bool fitInside = false;
  /// The reference while the window is taller than wide; (0, 0): the same as `referenceResolution`.
  Vec2 portraitResolution{0, 0};
  /// Canvases draw in increasing order; later ones on top.
  int sortOrder = 0;
  /// Whether keyboard and gamepad focus moves onto its buttons; off for a screen whose arrows do
  /// something else (the steering HUD of a run).
  bool keyboardNavigation = true;

  /// Window pixels per canvas unit for a canvas area of `pixels`.
  float ScaleFor(Vec2 pixels) const;
  /// Window pixels per canvas unit in a window of `window` pixels: the canvas fills its safe area.
  float ScaleIn(Vec2 window) const;
};

}  // namespace platform::ui
