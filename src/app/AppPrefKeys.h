#pragma once
// The preference keys the program itself keeps, apart from the game's.

namespace platform::app {

/// The language the player chose ("de"); absent until one is chosen, when the system's decides.
inline constexpr const char* kLanguageKey = "VelkaroLanguage";

}  // namespace platform::app
