#pragma once
// The screen's safe area: the window less the strips a notch, rounded corners or the system's bars
// cover. Canvases lay out inside it, so nothing a player reads or presses sits under the notch. It is
// the screen's property, so there is one for the process, set by whoever knows the screen (the window
// loop, a test); none until then.
#include "engine/base/Math.h"
#include "engine/ui/UiRect.h"

namespace platform::ui {

/// Widths of the covered strips along each edge, window pixels; all 0 on a plain screen.
struct SafeInsets {
  float top = 0, right = 0, bottom = 0, left = 0;
  friend bool operator==(const SafeInsets&, const SafeInsets&) = default;
};

/// Sets the insets the interface lays out with; negative widths read as 0.
void SetSafeInsets(SafeInsets insets);
SafeInsets CurrentSafeInsets();
/// The part of a window of `window` pixels outside the insets. Insets that leave less than a pixel on
/// an axis are ignored on that axis, so a tiny window still shows its interface.
PixelRect SafeRect(Vec2 window);

}  // namespace platform::ui
