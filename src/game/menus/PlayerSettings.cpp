/*
 * Turns the stored switches into the values the game works with, and scales a blow into a
 * vibration.
 */
#include "game/menus/PlayerSettings.h"

#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "game/menus/MenuPrefKeys.h"

#include <algorithm>

namespace Velkaro {
namespace {

constexpr int kSaverFrameRate = 30;
constexpr float kSaverRenderScale = 0.75f;  // of the pixels on each axis: about half the fill
constexpr float kShortestBuzz = 0.04f;  // seconds, the lightest blow
constexpr float kLongestBuzz = 0.3f;    // seconds, a death

// Only 1 counts as on: a stray 2 reads as off, whatever the fallback.
bool SwitchOn(std::string_view key, int fallback) { return platform::Prefs().GetInt(key, fallback) == 1; }

}  // namespace

bool VibrationOn() { return SwitchOn(kVibrationKey, 1); }
int FrameRateCap() { return SwitchOn(kBatterySaverKey, 0) ? kSaverFrameRate : 0; }
float RenderScale() { return SwitchOn(kBatterySaverKey, 0) ? kSaverRenderScale : 1.0f; }
bool ReducedMotionOn() { return SwitchOn(kReducedMotionKey, 0); }

void FeelBlow(float strength) {
  platform::kits::DeviceServices* device = platform::kits::Kits().device;
  if (!device || !VibrationOn()) return;
  const float s = std::clamp(strength, 0.0f, 1.0f);
  // Length and second argument both grow in a straight line: strength 0.5 gives 0.04 + 0.26 * 0.5
  // = 0.17 s and 0.7. Strength 0 still buzzes, for 0.04 s at 0.4.
  device->Vibrate(kShortestBuzz + (kLongestBuzz - kShortestBuzz) * s, 0.4f + 0.6f * s);
}

}  // namespace Velkaro
