#pragma once
// Keyboard keys the game can bind, with stable lower-case names ("a", "7", "left", "f11") for bindings
// in data. Header-only, so the input layer can use it without linking the renderer.
#include <array>
#include <cstdint>
#include <string_view>

namespace platform::render {

enum class Key : uint8_t {
  Unknown,
  A, B, C, D, E, F, G, H, I, J, K, L, M, N, O, P, Q, R, S, T, U, V, W, X, Y, Z,
  Digit0, Digit1, Digit2, Digit3, Digit4, Digit5, Digit6, Digit7, Digit8, Digit9,
  Left, Right, Up, Down,
  Enter, Space, Escape, Backspace, Tab,
  LeftShift, RightShift, LeftControl, RightControl, LeftAlt, RightAlt,
  F1, F2, F3, F4, F5, F6, F7, F8, F9, F10, F11, F12,
  Count,
};

inline constexpr std::array<std::string_view, static_cast<size_t>(Key::Count)> kKeyNames = {
    "unknown",
    "a", "b", "c", "d", "e", "f", "g", "h", "i", "j", "k", "l", "m", "n", "o", "p", "q", "r", "s", "t", "u",
    "v", "w", "x", "y", "z",
    "0", "1", "2", "3", "4", "5", "6", "7", "8", "9",
    "left", "right", "up", "down",
    "enter", "space", "escape", "backspace", "tab",
    "left shift", "right shift", "left ctrl", "right ctrl", "left alt", "right alt",
    "f1", "f2", "f3", "f4", "f5", "f6", "f7", "f8", "f9", "f10", "f11", "f12",
};

/// The key's binding name.
constexpr std::string_view KeyName(Key key) {
  const auto index = static_cast<size_t>(key);
  return index < kKeyNames.size() ? kKeyNames[index] : kKeyNames[0];
}

/// The key with binding name `name` (exact, lower case), or Key::Unknown.
constexpr Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kKeyNames.size(); ++i)
    if (kKeyNames[i] == name) return static_cast<Key>(i);
  return Key::Unknown;
}

}  // namespace platform::render
