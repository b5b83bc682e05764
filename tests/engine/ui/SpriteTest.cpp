// Sprites: the shapes made in code, PNG files from the sprites folder, and the textures made of them.
#include "UiTestSupport.h"

#include "engine/render/Image.h"
#include "engine/ui/UiSprites.h"

#include <filesystem>
#include <unistd.h>

namespace platform::ui::testing {
namespace {

// Pixels are stored row by row, four bytes each with alpha last. In a sprite 64 wide, (32, 13) is
// pixel 13 * 64 + 32 = 864, and its alpha is byte 3459.
uint8_t AlphaAt(const Sprite& sprite, int x, int y) { return sprite.pixels[(size_t(y) * sprite.width + x) * 4 + 3]; }

TEST(BuiltInSprites, AreWhiteShapesOnTransparentPixels) {
  for (std::string_view name : kBuiltInSprites) {
    std::shared_ptr<Sprite> sprite = MakeBuiltInSprite(name);
    ASSERT_TRUE(sprite) << name;
    EXPECT_EQ(sprite->name, name);
    // This has to stop the test on a wrong size, since the loop below reads four bytes at a time
    // up to the end.
    ASSERT_EQ(sprite->pixels.size(), size_t(sprite->width) * sprite->height * 4) << name;
    int opaque = 0, clear = 0;
    for (size_t i = 0; i < sprite->pixels.size(); i += 4) {
      EXPECT_EQ(sprite->pixels[i], 255) << name;
      // Each comparison adds 0 or 1. Half-transparent pixels, such as those of a softened edge,
      // count as neither opaque nor clear.
      opaque += sprite->pixels[i + 3] == 255;
      clear += sprite->pixels[i + 3] == 0;
    }
    EXPECT_GT(opaque, 0) << name;
    // "white" is excused because a plain fill need not have any clear pixel.
    if (name != "white") {
      EXPECT_GT(clear, 0) << name;
    }
  }
  EXPECT_FALSE(MakeBuiltInSprite("nothing"));
}

TEST(BuiltInSprites, ShapesLookTheWayTheirNamesSay) {
  auto circle = MakeBuiltInSprite("circle");
  EXPECT_EQ(AlphaAt(*circle, 32, 32), 255);
  EXPECT_EQ(AlphaAt(*circle, 0, 0), 0);
  EXPECT_EQ(AlphaAt(*circle, 63, 63), 0);
  auto touch = MakeBuiltInSprite("touch");
  EXPECT_EQ(AlphaAt(*touch, 32, 32), 255);  // the knob
  EXPECT_EQ(AlphaAt(*touch, 32, 13), 0);    // the gap before the ring
  EXPECT_EQ(AlphaAt(*touch, 32, 3), 255);   // the ring
  auto left = MakeBuiltInSprite("arrow-left");
  auto right = MakeBuiltInSprite("arrow-right");
  // The arrows must be exact mirror images: column 0 of one equals column 63 of the other, in
  // every row.
  for (int y = 0; y < 64; ++y) {
    for (int x = 0; x < 64; ++x) ASSERT_EQ(AlphaAt(*left, x, y), AlphaAt(*right, 63 - x, y)) << x << ", " << y;
  }
  EXPECT_EQ(AlphaAt(*left, 16, 13), 0);  // near the tip it is thin, near the back it is tall
  // The same pixel is opaque here because the right arrow has its back on this side.
  EXPECT_EQ(AlphaAt(*right, 16, 13), 255);
  auto buttons = MakeBuiltInSprite("buttons");
  EXPECT_EQ(AlphaAt(*buttons, 32, 32), 0);  // two arrows apart
  // Columns 20 and 44 lie 12 to either side of the clear middle, one in each arrow.
  EXPECT_EQ(AlphaAt(*buttons, 20, 32), 255);
  EXPECT_EQ(AlphaAt(*buttons, 44, 32), 255);
}

class SpriteFilesTest : public UiTest {
protected:
  // The process id in the folder's name keeps test processes running at the same time from writing
  // into, or removing, each other's files.
  SpriteFilesTest() {
    folder = std::filesystem::temp_directory_path() / ("velkaro-sprites-" + std::to_string(getpid()));
    std::filesystem::create_directories(folder);
  }
  ~SpriteFilesTest() override { std::filesystem::remove_all(folder); }
  // The fill has blue at full and red at none, so a reader can tell the channel order from the
  // pixels. A failed write ends only this helper; the calling test goes on.
  void WriteSprite(const std::string& name, int width, int height) {
    render::Image image = render::Image::Filled(width, height, 4, {0.0f, 0.5f, 1.0f, 1.0f});
    ASSERT_TRUE(render::WritePng(image, folder / (name + ".png")));
  }
  std::filesystem::path folder;
};

TEST_F(SpriteFilesTest, NamesResolveToFilesThenBuiltInsAndAMissingNameIsLoggedOnce) {
  WriteSprite("coin", 8, 4);
  WriteSprite("circle", 2, 2);  // art replaces the shape made in code
  InstallSpriteLoader(folder);

  AssetRef<Sprite> coin("coin");
  ASSERT_TRUE(coin);
  EXPECT_EQ(coin->width, 8);
  EXPECT_EQ(coin->height, 4);
  // Byte 2 is the blue of the first pixel, which WriteSprite filled with 1.0.
  EXPECT_EQ(coin->pixels[2], 255);
  // A width of 2 is that of the file just written, so the file won over the built-in shape of the
  // same name.
  EXPECT_EQ(AssetRef<Sprite>("circle")->width, 2);
  EXPECT_EQ(AssetRef<Sprite>("arrow-left")->width, 64);

  EXPECT_FALSE(AssetRef<Sprite>("gem"));
  // Asked for a second time on purpose: the count below must still be one.
  EXPECT_FALSE(AssetRef<Sprite>("gem"));
  // A name that climbs out of the sprites folder resolves to nothing, although "coin" itself
  // exists.
  EXPECT_FALSE(AssetRef<Sprite>("../coin"));
  EXPECT_EQ(log_.Count("sprite `gem`"), 1);
}

TEST_F(SpriteFilesTest, TexturesAreMadeOncePerSpriteAndBadPixelsAreRefusedOnce) {
  SpriteTextures textures;
  auto sprite = MakeBuiltInSprite("white");
  render::TextureRef first = textures.For(sprite);
  ASSERT_TRUE(first);
  // The second request must give the same texture, not an equal copy.
  EXPECT_EQ(textures.For(sprite), first);
  EXPECT_EQ(first->Pixels().pixels, sprite->pixels);
  EXPECT_FALSE(first->GetSampling().repeat);
  EXPECT_FALSE(textures.For(nullptr));

  // Four by four pixels of four bytes need 64 bytes, and this sprite has 10.
  auto broken = std::make_shared<Sprite>(Sprite{"broken", 4, 4, std::vector<unsigned char>(10)});
  EXPECT_FALSE(textures.For(broken));
  EXPECT_FALSE(textures.For(broken));
  EXPECT_EQ(log_.Count("sprite `broken`"), 1);

  // A sprite gone and a new one made: the cache forgets the old texture.
  sprite.reset();
  auto other = MakeBuiltInSprite("circle");
  EXPECT_NE(textures.For(other), first);
  // Three sprites were asked for, but only two entries remain once the first sprite is gone.
  EXPECT_EQ(textures.size(), 2u);
}

TEST_F(SpriteFilesTest, AnImageShowsItsSpriteFileAndAnUnknownSpriteDrawsPlain) {
  WriteSprite("pad", 16, 16);
  InstallSpriteLoader(folder);
  SceneObject& hud = MakeCanvas("Hud");
  UiImage& pad = Place(hud, "Pad", {0, 0, 10, 10}).Add<UiImage>();
  pad.sprite = AssetRef<Sprite>("pad");
  UiImage& unknown = Place(hud, "Unknown", {0, 0, 10, 10}).Add<UiImage>();
  unknown.sprite = AssetRef<Sprite>("nothing-here");
  Frames(1);
  // Both images are drawn, the unknown one too. Draws come in sibling order, so index 0 is "Pad"
  // and index 1 is "Unknown".
  ASSERT_EQ(ui.lastDraws().size(), 2u);
  const auto& padQuad = std::get<render::ScreenQuad>(ui.lastDraws()[0]);
  ASSERT_TRUE(padQuad.texture);
  EXPECT_EQ(padQuad.texture->Pixels().width, 16);
  // A missing sprite leaves the quad without a texture; it does not remove the quad.
  EXPECT_FALSE(std::get<render::ScreenQuad>(ui.lastDraws()[1]).texture);
}

}  // namespace
}  // namespace platform::ui::testing
