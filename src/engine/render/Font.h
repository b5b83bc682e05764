#pragma once
// A TrueType font: metrics for measuring text, and a distance-field glyph atlas for drawing it sharp
// at any size. "Size" is the font's pixel height: ascender to descender.
#include <filesystem>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include <glm/vec2.hpp>

#include "engine/render/RenderTypes.h"
#include "engine/render/TextAlign.h"
#include "engine/render/Texture.h"

namespace platform::render {

/// One glyph of laid-out text.
struct PlacedGlyph {
  Rect quad;  ///< position relative to the block's top-left, y down, in the units of the size
  Rect uv;    ///< cell in the atlas, texture space
};

/// Text laid out as a block.
struct TextLayout {
  glm::vec2 size{0.0f};  ///< block width and height
  std::vector<PlacedGlyph> glyphs;
};

class Font;
using FontRef = std::shared_ptr<const Font>;

class Font {
public:
  /// Loads a .ttf file. Logs and returns null when it is missing or not a font.
  static FontRef Load(const std::filesystem::path& file);
  /// Parses font data held in memory. Logs and returns null when it is not a font.
  static FontRef FromData(std::vector<unsigned char> data, std::string name);
  ~Font();

  const std::string& Name() const;
  /// Unique id; the renderer keys a font's text material by it.
  uint64_t Id() const;

  /// Width of the widest line and height of all lines of UTF-8 `text` at `size` pixels ("\n" breaks
  /// lines; an empty text is one empty line).
  glm::vec2 Measure(std::string_view text, float size) const;
  /// Distance between baselines at `size`.
  float LineHeight(float size) const;
  /// Distance from the top of a line to its baseline at `size`.
  float Ascent(float size) const;

  /// Places each glyph of `text` at `size`; each line is aligned within the block's width. Builds the
  /// atlas on first use.
  TextLayout Layout(std::string_view text, float size, HAlign align = HAlign::Left) const;
  /// The glyph atlas: one channel, a distance field with 0.5 on the outline. Laid out on first use;
  /// its pixels are baked when first read.
  const TextureRef& Atlas() const;

private:
  struct Impl;
  /// `source` names the font in error lines: its file, or its name when it came from memory.
  static FontRef Parse(std::vector<unsigned char> data, std::string name, const std::string& source);
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform::render
