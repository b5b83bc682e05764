#pragma once
// The 2D layer drawn over the scene each frame, for the UI: an immediate list of quads and text runs in
// pixels (origin top-left, y down), drawn in the order they were added, with alpha blending.
#include <cstdint>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/Font.h"
#include "engine/render/RenderTypes.h"
#include "engine/render/TextAlign.h"
#include "engine/render/Texture.h"

namespace platform::render {

/// A filled or textured rectangle.
struct ScreenQuad {
  Rect rect{};                     ///< pixels
  Color color{1.0f};               ///< multiplies the texture
  TextureRef texture{};            ///< null = solid colour
  Rect uv{0.0f, 0.0f, 1.0f, 1.0f};  ///< part of the texture shown, texture space, v = 0 at the top
  std::optional<Rect> clip{};      ///< only the part inside this rectangle is drawn
};

/// A run of text aligned within a box.
struct ScreenText {
  std::string text{};              ///< UTF-8; "\n" breaks lines
  FontRef font{};
  float size = 16.0f;              ///< font size in pixels
  Color color{1.0f};
  Rect box{};                      ///< pixels; text may overflow it (use `clip` to cut it)
  TextAlign align{};
  std::optional<Rect> clip{};
};

/// How the screen shader colours a vertex.
enum class ScreenFill : int { Solid = 0, Texture = 1, DistanceField = 2 };

struct ScreenVertex {
  glm::vec2 position;  ///< pixels
  glm::vec2 uv;
  Color color;
  float fill;          ///< a ScreenFill value
};

/// One draw: `count` vertices (whole triangles) from `first`, with `texture` bound (null when only solid).
struct ScreenDraw {
  TextureRef texture;
  size_t first = 0;
  size_t count = 0;
};

/// Triangles of the whole layer, ready for a backend.
struct ScreenGeometry {
  std::vector<ScreenVertex> vertices;
  std::vector<ScreenDraw> draws;
};

class ScreenLayer {
public:
  /// Queues a quad for this frame.
  void AddQuad(const ScreenQuad& quad);
  /// Queues a text run for this frame; a run without a font is skipped with a warning.
  void AddText(const ScreenText& text);
  /// Builds the triangles, clipped on the CPU; consecutive items that can share a texture share a draw.
  ScreenGeometry Build() const;
  /// Forgets this frame's items (the renderer does it after each frame).
  void Clear() { items_.clear(); }
  bool Empty() const { return items_.empty(); }

private:
  struct LaidOutText {
    uint64_t fontId;
    float size;
    HAlign align;
    std::string text;
    TextLayout layout;
  };
  const TextLayout& LayoutOf(const ScreenText& text, std::vector<LaidOutText>& used) const;

  std::vector<std::variant<ScreenQuad, ScreenText>> items_;
  // The texts of the last build, laid out: one still shown is not laid out again.
  mutable std::vector<LaidOutText> layouts_;
};

/// The part of `rect` inside `clip`, with `uv` cut down in proportion; nothing when they do not overlap.
std::optional<std::pair<Rect, Rect>> ClipQuad(const Rect& rect, const Rect& uv, const Rect& clip);

}  // namespace platform::render
