/*
 * Creates immutable textures, either decoded from an image file or drawn in code. Both routes fill
 * an Image first and then move it into a shared const Texture, whose constructor draws a fresh id.
 */
#include "platform/render/Texture.h"

#include <algorithm>
#include <cassert>

#include "platform/render/ResourceId.h"

namespace platform::render {

Texture::Texture(std::string name, Image image, Sampling sampling)
    : name_(std::move(name)), image_(std::move(image)), sampling_(sampling), id_(NextResourceId()) {}

TextureRef LoadTexture(const std::filesystem::path& file, Sampling sampling) {
  std::optional<Image> image = LoadImageFile(file);
  // A failed load becomes a null TextureRef, so callers must test the result before use.
  if (!image) return nullptr;
  return std::make_shared<const Texture>(file.filename().string(), std::move(*image), sampling);
}

TextureRef MakeGridTexture(const GridTextureStyle& style) {
  assert(style.sizePixels > 0 && style.cells > 0);
  // The max keeps the cell at least one pixel wide when there are more cells than pixels, because
  // the loops below divide by it.
  const int cell = std::max(1, style.sizePixels / style.cells);
  // With the defaults, 256 pixels and 4 cells give cells of 64 and a half line of 2, so one line
  // covers pixels 62 to 65 and the border keeps 0, 1, 254 and 255.
  const int halfLine = style.lineWidthPixels / 2;
  Image image = Image::Filled(style.sizePixels, style.sizePixels, 4, style.light);
  for (int y = 0; y < style.sizePixels; ++y) {
    for (int x = 0; x < style.sizePixels; ++x) {
      // Lines straddle the cell edges, so the texture's own border carries half a line on each side.
      const int inCellX = (x + halfLine) % cell, inCellY = (y + halfLine) % cell;
      if (inCellX < style.lineWidthPixels || inCellY < style.lineWidthPixels)
        image.Set(x, y, style.line);
      else if ((x / cell + y / cell) % 2 == 1)
        image.Set(x, y, style.dark);
    }
  }
  return std::make_shared<const Texture>("Grid", std::move(image));
}

}  // namespace platform::render
