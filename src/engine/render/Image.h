#pragma once
// CPU-side pixels: loaded from PNG, made in code, or read back from a frame.
#include <cstdint>
#include <filesystem>
#include <optional>
#include <vector>

#include "engine/render/RenderTypes.h"

namespace platform::render {

/// Row-major 8-bit pixels, first row at the top.
struct Image {
  int width = 0;     ///< pixels
  int height = 0;    ///< pixels
  int channels = 4;  ///< 4 = RGBA, 1 = a single coverage or distance channel
  std::vector<uint8_t> pixels;  ///< width * height * channels bytes

  /// An image of the given size filled with `fill` (RGBA) or its red channel (one channel).
  static Image Filled(int width, int height, int channels, Color fill);
  /// The pixel at (x, y) as a colour; a one-channel image reads as (v, v, v, 1).
  Color At(int x, int y) const;
  /// Writes `colour` at (x, y); a one-channel image keeps its red channel.
  void Set(int x, int y, Color colour);
};

/// Loads a PNG (or any format the decoder knows) as RGBA. Logs and returns nothing when it cannot.
std::optional<Image> LoadImageFile(const std::filesystem::path& file);
/// Writes `image` as a PNG; returns false (and logs) when it cannot.
bool WritePng(const Image& image, const std::filesystem::path& file);

}  // namespace platform::render
