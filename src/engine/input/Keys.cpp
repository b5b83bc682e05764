/*
 * Translates keys to names and back through one table indexed by the enum's value, so both
 * directions agree.
 */
#include "engine/input/Keys.h"

#include <array>

namespace platform {
namespace {

// Names stand in the enum's order: a key inserted into Key without its name at the same place here
// puts every later name one key off.
constexpr std::array<std::string_view, size_t(Key::Count)> kNames = {
    "Unknown", "A", "B", "C", "D", "E", "F", "G", "H", "I", "J", "K", "L", "M", "N", "O", "P", "Q", "R", "S", "T",
    "U", "V", "W", "X", "Y", "Z", "0", "1", "2", "3", "4", "5", "6", "7", "8", "9", "Left", "Right", "Up", "Down",
    "Enter", "Space", "Escape", "Tab", "Backspace", "LeftShift", "RightShift", "LeftControl", "RightControl", "LeftAlt",
    "RightAlt", "F1",
    "F2", "F3", "F4", "F5", "F6", "F7", "F8", "F9", "F10", "F11", "F12", "PageUp", "PageDown", "Home", "End"};

}  // namespace

std::string_view KeyName(Key key) {
  size_t index = size_t(key);
  return index < kNames.size() ? kNames[index] : kNames[0];
}

Key KeyFromName(std::string_view name) {
  for (size_t i = 1; i < kNames.size(); ++i) {
    if (kNames[i] == name) return Key(i);
  }
  return Key::Unknown;
}

}  // namespace platform
