#pragma once
// A font for the screen and the world: lines shaped with the font's kerning, metrics for measuring
// them, and a distance-field glyph atlas (drawn sharp at any size) that bakes each glyph the first time
// a text needs it. Characters the font lacks come from its fallback font, else draw as "?". "Size" is the
// font's pixel height: ascender to descender. Font files are outside input: a damaged or oversized one is
// refused with one error line, and a glyph that cannot be drawn is left out. Main thread only.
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
  /// Loads a TrueType (.ttf) file; `fallback` (may be null) gives the characters it lacks. Logs and
  /// returns null when the file is missing, damaged or beyond the limits.
  static FontRef Load(const std::filesystem::path& file, FontRef fallback = nullptr);
  /// Parses font data held in memory, like Load.
  static FontRef FromData(std::vector<unsigned char> data, std::string name, FontRef fallback = nullptr);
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

  /// Places each glyph of `text` at `size`; each line is aligned within the block's width. Glyphs new
  /// to the atlas get their cells here; their cells never move, so a layout stays valid.
  TextLayout Layout(std::string_view text, float size, HAlign align = HAlign::Left) const;
  /// The glyph atlas: one channel, a distance field with 0.5 on the outline, of a fixed size. A new
  /// texture (new id) once layouts have added glyphs, so redraw with the latest; its pixels are baked
  /// when first read, and it may outlive the font.
  const TextureRef& Atlas() const;
  /// Whether this font or its fallback has a glyph for `c`.
  bool Covers(char32_t c) const;

private:
  struct Impl;
  /// `source` names the font in error lines: its file, or its name when it came from memory.
  static FontRef Parse(std::vector<unsigned char> data, std::string name, const std::string& source, FontRef fallback);
  explicit Font(std::unique_ptr<Impl> impl);
  std::unique_ptr<Impl> impl_;
};

/// Decodes UTF-8 into code points; a malformed byte becomes U+FFFD.
std::u32string DecodeUtf8(std::string_view text);

}  // namespace platform::render
