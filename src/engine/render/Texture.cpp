/*
 * Turns image files and procedural recipes into shared textures. A loaded file brings its pixels
 * at once, while a made texture carries only a closure that Pixels runs on first request and then
 * drops. The recipes work out each pixel from its coordinates, the style and fixed hash constants,
 * so nothing depends on the order in which textures are made.
 */
#include "engine/render/Texture.h"

#include <algorithm>
#include <cassert>
#include <cmath>
#include <cstdint>

#include <glm/common.hpp>

#include "engine/render/ResourceId.h"

namespace platform::render {

Texture::Texture(std::string name, Image image, Sampling sampling)
    : name_(std::move(name)), image_(std::move(image)), sampling_(sampling), id_(NextResourceId()) {}

Texture::Texture(std::string name, std::function<Image()> make, Sampling sampling)
    : name_(std::move(name)), make_(std::move(make)), sampling_(sampling), id_(NextResourceId()) {}

// Fills the mutable members on the first call, without a lock, so that call must not overlap
// another. Textures built from an image never reach make_, which is empty there.
const Image& Texture::Pixels() const {
  if (!image_) {
    image_ = make_();
    make_ = nullptr;
  }
  return *image_;
}

TextureRef LoadTexture(const std::filesystem::path& file, Sampling sampling) {
  std::optional<Image> image = LoadImageFile(file);
  if (!image) return nullptr;
  return std::make_shared<const Texture>(file.filename().string(), std::move(*image), sampling);
}

namespace {

Image GridImage(const GridTextureStyle& style) {
  const int cell = std::max(1, style.sizePixels / style.cells);
  const int halfLine = style.lineWidthPixels / 2;
  Image image = Image::Filled(style.sizePixels, style.sizePixels, 4, style.light);
  for (int y = 0; y < style.sizePixels; ++y) {
    for (int x = 0; x < style.sizePixels; ++x) {
      // Lines straddle the cell edges, so the texture's own border carries half a line on each side.
      const int inCellX = (x + halfLine) % cell, inCellY = (y + halfLine) % cell;
      // With 64-pixel cells and 4-pixel lines, x = 62, 63, 64 and 65 give 0 to 3 and are painted
      // as one line centred on the edge at 64.
      if (inCellX < style.lineWidthPixels || inCellY < style.lineWidthPixels)
        image.Set(x, y, style.line);
      else if ((x / cell + y / cell) % 2 == 1)
        image.Set(x, y, style.dark);
    }
  }
  return image;
}

// A fixed pseudo-random value in [0, 1) per lattice point.
float LatticeValue(int x, int y, uint32_t salt) {
  uint32_t h = uint32_t(x) * 0x8da6b343u ^ uint32_t(y) * 0xd8163841u ^ salt * 0xcb1ab31fu;
  h ^= h >> 13;
  h *= 0x5bd1e995u;
  h ^= h >> 15;
  // 24 bits fit a float exactly, so the largest result stays just below 1 instead of rounding up
  // to it.
  return float(h & 0xffffffu) / float(0x1000000u);
}

// Smooth value noise over a lattice of `period` points per side that wraps, so the texture tiles.
float PeriodicNoise(float u, float v, int period, uint32_t salt) {
  const float x = u * float(period), y = v * float(period);
  const int x0 = int(std::floor(x)), y0 = int(std::floor(y));
  const float fx = glm::smoothstep(0.0f, 1.0f, x - float(x0)), fy = glm::smoothstep(0.0f, 1.0f, y - float(y0));
  // The second modulo also brings negative indices into range. With period 3, u = 0.9 lies between
  // points 2 and 3, and 3 wraps to 0.
  auto at = [&](int ix, int iy) { return LatticeValue(((ix % period) + period) % period, ((iy % period) + period) % period, salt); };
  const float top = glm::mix(at(x0, y0), at(x0 + 1, y0), fx);
  const float bottom = glm::mix(at(x0, y0 + 1), at(x0 + 1, y0 + 1), fx);
  return glm::mix(top, bottom, fy);
}

Image BlobImage(int sizePixels) {
  Image image = Image::Filled(sizePixels, sizePixels, 1, Color(0.0f));
  const float half = float(sizePixels) * 0.5f;
  for (int y = 0; y < sizePixels; ++y) {
    for (int x = 0; x < sizePixels; ++x) {
      // Distance of the pixel's centre from the middle, scaled so that 1 touches the sides;
      // corners exceed 1 and end at 0. At r = 0.8 the value is 0.5.
      const float r = std::hypot((float(x) + 0.5f - half) / half, (float(y) + 0.5f - half) / half);
      image.Set(x, y, Color(1.0f - glm::smoothstep(0.6f, 1.0f, r)));
    }
  }
  return image;
}

Image GroundImage(const GroundTextureStyle& style) {
  const int size = style.sizePixels;
  const int cell = std::max(1, size / style.cells);
  Image image = Image::Filled(size, size, 4, style.grass);
  for (int y = 0; y < size; ++y) {
    for (int x = 0; x < size; ++x) {
      const float u = float(x) / float(size), v = float(y) / float(size);
      // The weights sum to 1, so patches stays in 0..1 and can be compared with wear. Whole-number
      // periods make the right edge meet the left.
      const float patches = 0.55f * PeriodicNoise(u, v, 3, 1) + 0.3f * PeriodicNoise(u, v, 7, 2) + 0.15f * PeriodicNoise(u, v, 23, 3);
      const float blades = PeriodicNoise(u, v, 128, 4);
      // Fully lush at patches of 0.4 and below, plain grass from 0.65; earth then goes on top, by
      // default fading in from 0.8 to 0.88.
      Color colour = glm::mix(style.grass, style.lushGrass, glm::smoothstep(0.35f, 0.6f, 1.0f - patches));
      colour = glm::mix(colour, style.earth, glm::smoothstep(style.wear, style.wear + 0.08f, patches));
      colour *= 0.93f + 0.14f * blades;
      const int inCellX = (x + 1) % cell, inCellY = (y + 1) % cell;
      if (inCellX < 3 || inCellY < 3) colour = glm::mix(colour, style.seam, 0.55f);
      colour.a = 1.0f;
      image.Set(x, y, colour);
    }
  }
  return image;
}

}  // namespace

// The made textures are made when a backend first uploads them: a headless program never pays for them.

TextureRef MakeGridTexture(const GridTextureStyle& style) {
  assert(style.sizePixels > 0 && style.cells > 0);
  // The style is captured by value because the closure runs after this call has returned, when the
  // caller's style may be gone.
  return std::make_shared<const Texture>("Grid", std::function<Image()>([style] { return GridImage(style); }));
}

TextureRef MakeBlobTexture(int sizePixels) {
  assert(sizePixels > 1);
  return std::make_shared<const Texture>("Blob", std::function<Image()>([sizePixels] { return BlobImage(sizePixels); }),
                                         Sampling{.smooth = true, .repeat = false, .mipmaps = true});
}

TextureRef MakeGroundTexture(const GroundTextureStyle& style) {
  assert(style.sizePixels > 0 && style.cells > 0);
  return std::make_shared<const Texture>("Ground", std::function<Image()>([style] { return GroundImage(style); }));
}

}  // namespace platform::render
