/*
 * Checks the bytes that images hold, from a generated grid texture and the rounding of stored
 * channels to the round trip through PNG files. The grid and rounding tests work in memory, while
 * the PNG tests share a fixture that gives them a scratch folder and deletes it afterwards. Pixels
 * are compared exactly, so a stored channel that is off by one step fails.
 */
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>
#include <filesystem>
#include <set>

#include <unistd.h>

#include <gtest/gtest.h>

#include "RenderTestSupport.h"
#include "engine/input/Keys.h"
#include "engine/render/Texture.h"

namespace platform::render {
namespace {

TEST(GridTexture, CheckerCellsAlternateBetweenLines) {
  const GridTextureStyle style;
  const TextureRef grid = MakeGridTexture(style);
  const Image& image = grid->Pixels();
  ASSERT_EQ(image.width, style.sizePixels);
  // Integer division: the probes below land on cell centres and edges only while sizePixels is a
  // multiple of cells.
  const int cell = style.sizePixels / style.cells;
  auto cellCenter = [&](int cx, int cy) { return image.At(cx * cell + cell / 2, cy * cell + cell / 2); };
  EXPECT_NE(cellCenter(0, 0), cellCenter(1, 0));
  EXPECT_EQ(cellCenter(0, 0), cellCenter(1, 1));
  EXPECT_EQ(image.At(cell, cell / 2), image.At(0, cell / 2)) << "lines on the cell edges, the texture's edge included";
  EXPECT_NE(image.At(cell, cell / 2), cellCenter(0, 0));
  EXPECT_TRUE(grid->GetSampling().repeat) << "the ground scrolls it past its edges";
}

// Stored channels must round as lround does (half away from zero, never to even): the made textures'
// pixels, and so every screenshot, depend on it on both platforms.
TEST(ImageChannels, RoundHalfAwayFromZeroLikeLround) {
  Image image = Image::Filled(1, 1, 4, Color(0.0f));
  auto stored = [&](float channel) {
    // One value fills all four channels, so byte 0 stands for the pixel.
    image.Set(0, 0, Color(channel));
    return int(image.pixels[0]);
  };
  auto expected = [](float channel) { return int(std::lround(std::clamp(channel, 0.0f, 1.0f) * 255.0f)); };
  // Tries each boundary between neighbouring byte values and one float step to either side. At k =
  // 127 half is exactly 0.5, which scales to 127.5 and stores 128; the float just below it stores
  // 127.
  for (int k = 0; k < 255; ++k) {
    const float half = (float(k) + 0.5f) / 255.0f;
    for (float channel : {half, std::nextafter(half, 0.0f), std::nextafter(half, 1.0f)})
      ASSERT_EQ(stored(channel), expected(channel)) << "channel " << channel;
  }
  // Positive floats sort like their bit patterns, so counting the bits up sweeps 0 to 1, tiny
  // values included, in about 1.1 million steps.
  for (uint32_t bits = 0; bits <= std::bit_cast<uint32_t>(1.0f); bits += 977) {
    const float channel = std::bit_cast<float>(bits);
    ASSERT_EQ(stored(channel), expected(channel)) << "channel " << channel;
  }
  for (float channel : {-1.0f, -0.0f, 1.0f, 1.5f, 0.49999997f / 255.0f, INFINITY, -INFINITY})
    EXPECT_EQ(stored(channel), expected(channel)) << "channel " << channel;
}

class PngTest : public ::testing::Test {
protected:
  void SetUp() override {
    // The process id keeps test programs that run side by side out of each other's folder.
    dir = std::filesystem::temp_directory_path() / ("velkaro-render-png-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
  }
  void TearDown() override { std::filesystem::remove_all(dir); }
  std::filesystem::path dir;
};

TEST_F(PngTest, WrittenImagesLoadBackUnchanged) {
  Image image = Image::Filled(5, 3, 4, Color(0.0f, 0.0f, 1.0f, 1.0f));
  // Marks two opposite corners in different colours, so a flipped or mirrored file shows; the half
  // alpha must survive too.
  image.Set(4, 0, {1, 0, 0, 1});
  image.Set(0, 2, {0, 1, 0, 0.5f});
  ASSERT_TRUE(WritePng(image, dir / "small.png"));
  const std::optional<Image> loaded = LoadImageFile(dir / "small.png");
  ASSERT_TRUE(loaded);
  EXPECT_EQ(loaded->width, 5);
  EXPECT_EQ(loaded->height, 3);
  EXPECT_EQ(loaded->pixels, image.pixels) << "first row stays on top";
  const TextureRef texture = LoadTexture(dir / "small.png");
  ASSERT_TRUE(texture);
  EXPECT_EQ(texture->Name(), "small.png");
}

TEST_F(PngTest, FailuresAreLoggedNotThrown) {
  testing::LevelLogCapture errors("error");
  EXPECT_FALSE(WritePng(Image{}, dir / "empty.png"));
  EXPECT_FALSE(WritePng(Image::Filled(2, 2, 4, Color(1.0f)), dir / "missing-folder" / "x.png"));
  EXPECT_FALSE(LoadImageFile(dir / "nothing.png"));
  EXPECT_EQ(LoadTexture(dir / "nothing.png"), nullptr);
  // Four failing calls, four lines: a failure reported twice would break the count.
  EXPECT_EQ(errors.lines.size(), 4u);
}

}  // namespace
}  // namespace platform::render
