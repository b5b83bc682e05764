#pragma once
// The ads simulator's overlays as the game window shows them: banners, and the full-screen card with
// its test-ad label, a close button and, for a rewarded video, its countdown; and where a press on
// them lands. Pure functions of what the simulator reports, so they test without a window.
#include "engine/base/Math.h"
#include "engine/kits/AdOverlays.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenLayer.h"

#include <glm/vec2.hpp>

namespace platform::script {

/// What a press on the ad overlays hits.
enum class AdTap {
  Missed,   ///< no ad there: the game gets the press
  Close,    ///< the full-screen ad's close button
  Through,  ///< the full-screen ad or a banner, elsewhere
};

/// Adds `overlays` to `screen` for a frame of `viewport` pixels; the text uses `font` (none: no text).
void DrawAdOverlays(const kits::AdOverlays& overlays, render::ScreenLayer& screen, glm::ivec2 viewport,
                    const render::FontRef& font);
/// Where a press at `pixel` (window pixels) lands. A full-screen ad takes every press; its close button
/// is where the simulator placed it (CardOverlay::closeRect).
AdTap HitAdOverlays(const kits::AdOverlays& overlays, Vec2 pixel);

}  // namespace platform::script
