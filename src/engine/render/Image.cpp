/*
 * Converts between float colours and 8-bit pixels, and moves images to and from disk through the
 * stb libraries. Channels are interleaved, so a pixel's bytes lie together and At and Set find
 * them with the same index formula. Coordinates are checked by asserts only, while file failures
 * are logged and returned to the caller.
 */
#include "engine/render/Image.h"

#include <algorithm>
#include <cassert>
#include <cmath>

#include <stb_image.h>
#include <stb_image_write.h>

#include "engine/base/Log.h"

namespace platform::render {
namespace {

// Rounds half away from zero as lround does, without its library call (one per channel of every made
// texture's pixel, dear on the web); the fraction left after truncation is exact.
uint8_t ToByte(float channel) {
  // Clamping first keeps the result within 0..255. For example 0.5 scales to 127.5, truncates to
  // 127, and the remaining 0.5 lifts it to 128.
  const float scaled = std::clamp(channel, 0.0f, 1.0f) * 255.0f;
  const int whole = static_cast<int>(scaled);
  return static_cast<uint8_t>(whole + (scaled - float(whole) >= 0.5f));
}

}  // namespace

Image Image::Filled(int width, int height, int channels, Color fill) {
  assert(channels == 1 || channels == 4);
  Image image{width, height, channels, std::vector<uint8_t>(size_t(width) * height * channels)};
  uint8_t pixel[4];
  for (int c = 0; c < channels; ++c) pixel[c] = ToByte(fill[c]);
  // The fill is converted once and then copied as bytes, so the cost of ToByte does not grow with
  // the image.
  for (size_t i = 0; i < image.pixels.size(); i += size_t(channels)) std::copy_n(pixel, channels, &image.pixels[i]);
  return image;
}

Color Image::At(int x, int y) const {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  // The cast makes the arithmetic size_t, so large images do not overflow int. In an RGBA image 10
  // wide, (3, 2) starts at byte (2 * 10 + 3) * 4 = 92.
  const uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
  if (channels == 1) return {p[0] / 255.0f, p[0] / 255.0f, p[0] / 255.0f, 1.0f};
  return {p[0] / 255.0f, p[1] / 255.0f, p[2] / 255.0f, p[3] / 255.0f};
}

void Image::Set(int x, int y, Color colour) {
  assert(x >= 0 && y >= 0 && x < width && y < height);
  uint8_t* p = &pixels[(size_t(y) * width + x) * channels];
  for (int c = 0; c < channels; ++c) p[c] = ToByte(colour[c]);
}

std::optional<Image> LoadImageFile(const std::filesystem::path& file) {
  int width = 0, height = 0, fileChannels = 0;
  // The last argument makes stb convert to four channels; fileChannels receives the file's own
  // count and must not be used for the buffer size.
  stbi_uc* data = stbi_load(file.c_str(), &width, &height, &fileChannels, 4);
  if (!data) {
    log::Error("image " + file.string() + ": cannot load (" + stbi_failure_reason() + ")");
    return std::nullopt;
  }
  Image image{width, height, 4, std::vector<uint8_t>(data, data + size_t(width) * height * 4)};
  stbi_image_free(data);
  return image;
}

bool WritePng(const Image& image, const std::filesystem::path& file) {
  // stb gets only a pointer and dimensions, so a buffer shorter than they imply would be read past
  // its end.
  if (image.width <= 0 || image.height <= 0 ||
      image.pixels.size() != size_t(image.width) * image.height * image.channels) {
    log::Error("png " + file.string() + ": image is empty or its pixel buffer has the wrong size");
    return false;
  }
  if (!stbi_write_png(file.c_str(), image.width, image.height, image.channels, image.pixels.data(),
                      image.width * image.channels)) {
    log::Error("png " + file.string() + ": cannot write the file");
    return false;
  }
  return true;
}

}  // namespace platform::render
