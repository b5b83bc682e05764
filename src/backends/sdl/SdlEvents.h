#pragma once
// Translation of the windowing library's events into the engine's own. Internal to the SDL backend.
#include <optional>

#include <SDL.h>

#include "engine/input/DeviceEvents.h"

namespace platform::render::sdl {

Key KeyFromKeycode(SDL_Keycode keycode);
std::optional<GamepadButton> ButtonFromSdl(Uint8 button);
std::optional<GamepadAxis> AxisFromSdl(Uint8 axis);
/// Raw axis value to -1..1 (sticks) or 0..1 (triggers, which never go negative).
float NormalizeAxis(Sint16 value);

}  // namespace platform::render::sdl
