#pragma once
// Where text sits: within a rectangle on the screen layer, or around its origin in the world.

namespace platform::render {

enum class HAlign { Left, Center, Right };
enum class VAlign { Top, Middle, Bottom };

/// Horizontal and vertical alignment together.
struct TextAlign {
  HAlign horizontal = HAlign::Left;
  VAlign vertical = VAlign::Top;
};

/// 0 for left/top, 0.5 for centre/middle, 1 for right/bottom.
constexpr float AlignFactor(HAlign align) { return align == HAlign::Left ? 0.0f : align == HAlign::Center ? 0.5f : 1.0f; }
constexpr float AlignFactor(VAlign align) { return align == VAlign::Top ? 0.0f : align == VAlign::Middle ? 0.5f : 1.0f; }

}  // namespace platform::render
