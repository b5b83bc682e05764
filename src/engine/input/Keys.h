#pragma once
// The engine's one key vocabulary: every backend writes these keys, and replays, input scripts and
// bindings name them ("Escape", "A", "Left").
#include <string_view>

namespace platform {

enum class Key {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Num0, Num1, Num2, Num3, Num4, Num5, Num6, Num7, Num8, Num9,
  Left, Right, Up, Down,
  Enter, Space, Escape, Tab, Backspace,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  PageUp, PageDown, Home, End,
  Count
};

/// The key that phones call "back".
inline constexpr Key kBackKey = Key::Escape;

/// Name of a key ("Escape", "A", "Left"); "Unknown" for none.
std::string_view KeyName(Key key);
/// Key of a name as KeyName gives it; Key::Unknown for an unknown name.
Key KeyFromName(std::string_view name);

}  // namespace platform
