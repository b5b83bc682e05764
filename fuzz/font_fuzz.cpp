// Font bytes as the font loader takes them from a file: a damaged one is refused; one it accepts, with
// the shipped font behind it for what it lacks, measures, shapes and lays out text of several scripts
// with finite sizes, and draws the glyphs those texts need into its atlas, without reading outside its
// data.
#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <vector>

using velkaro_fuzz::Require;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (platform::log::SetConsole(false), true);
  (void)quiet;
  static const platform::render::FontRef shipped =
      platform::render::Font::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts" / "DejaVuSans.ttf");
  Require(shipped != nullptr, "the shipped font loads");
  platform::render::FontRef font =
      platform::render::Font::FromData(std::vector<unsigned char>(data, data + size), "fuzz", shipped);
  if (!font) return 0;
  constexpr float kSize = 24;
  glm::vec2 measured = font->Measure("Velkaro 0123 ?!\n\xc3\xa9\xe2\x82\xac AV", kSize);
  Require(std::isfinite(measured.x) && std::isfinite(measured.y), "a text measures finite");
  Require(std::isfinite(font->LineHeight(kSize)) && std::isfinite(font->Ascent(kSize)), "line metrics are finite");
  platform::render::TextLayout layout =
      font->Layout("Velkaro ?\n\xd0\x96\xd1\x8b \xce\xa9\xce\xbb \xc5\x81\xc4\x99 fi", kSize, platform::render::HAlign::Center);
  Require(std::isfinite(layout.size.x) && std::isfinite(layout.size.y), "a laid out text has a finite block");
  for (const platform::render::PlacedGlyph& glyph : layout.glyphs) {
    Require(glyph.uv.x >= 0 && glyph.uv.Right() <= 1 && glyph.uv.y >= 0 && glyph.uv.Bottom() <= 1, "cells lie in the atlas");
  }
  Require(!font->Atlas()->Pixels().pixels.empty(), "the atlas draws");
  return 0;
}
