#pragma once
// The player's own settings from the settings screen, read where they take effect. Each reads the
// preference store, so a change applies from the next frame on, in every scene.
namespace Velkaro {

/// Whether hits, rams and deaths buzz the player's device.
bool VibrationOn();
/// Frames per second the game draws at most: 30 with the battery saver, else 0 (no cap).
int FrameRateCap();
/// The part of the display's pixels drawn: lower with the battery saver, else 1.
float RenderScale();
/// Whether the camera keeps still: no shake, no lean.
bool ReducedMotionOn();

/// Buzzes the player's device for a blow of `strength` (0 to 1) when vibration is on; a stronger blow
/// buzzes longer.
void FeelBlow(float strength);

}  // namespace Velkaro
