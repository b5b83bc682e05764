#pragma once
// The preference keys the shop, the main menu, the audio switches and the settings screen write, each spelled once. Stored
// files of earlier versions hold these exact names, so a key is never renamed.
#include "engine/core/SceneObject.h"

#include <string>
#include <string_view>

namespace Velkaro {

/// int, the coin balance (also banked into by the game controller); default 0.
inline constexpr std::string_view kMoneyKey = "Money";
/// int, index in the shop's list of the car last shown owned; default the shop's current index.
inline constexpr std::string_view kCurrentCarKey = "CurrentCar";
/// float, music volume, 0 or 1; default 1.
inline constexpr std::string_view kMusicVolumeKey = "MusicVolume";
/// float, sound-effect (listener) volume, 0 or 1; default 1.
inline constexpr std::string_view kSoundVolumeKey = "SoundVolume";

/// int, 1 buzzes the phone or rumbles the gamepad when the player's car is hit, rams or dies; default 1.
inline constexpr std::string_view kVibrationKey = "Vibration";
/// int, 1 caps the frame rate at 30 and draws fewer pixels to save the battery; default 0.
inline constexpr std::string_view kBatterySaverKey = "BatterySaver";
/// int, 1 keeps the camera still: no shake on hits, no lean into turns; default 0.
inline constexpr std::string_view kReducedMotionKey = "ReducedMotion";

/// int, 1 shows the developer's buttons on the player's screens (the ad demo); default 0. Set with
/// `velkaro prefs set DeveloperMenu 1`.
inline constexpr std::string_view kDeveloperMenuKey = "DeveloperMenu";

/// int, a car's lock state, 1 = owned; default the item's scene lock state. The key is the name of the
/// car's preview copy ("<template name> copy"), so renaming a car template loses that car for its owners.
inline const std::string& CarLockKey(const platform::SceneObject& previewCopy) { return previewCopy.name(); }

}  // namespace Velkaro
