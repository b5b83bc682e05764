/*
 * Turns window frames into pixel counts that tests can judge. Every picture comes from Shot, and
 * ShotsWithout takes two of them with the clock stopped, so that the hidden components make the
 * difference between them. ExpectTextDrawn compares the totals of such a pair, while PaintPixels
 * compares it pixel by pixel; both count through CountIn. All of this needs the window that SetUp
 * opens.
 */
#include "ShotTest.h"

#include "engine/render/Camera.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/UiText.h"

#include <algorithm>
#include <cstdlib>
#include <unordered_map>

#include <unistd.h>

// The GL driver and the desktop bus keep a few allocations to exit and unload before the leak check
// could name them. Leaks in our own code are the headless tests' job; this program keeps the other checks.
extern "C" const char* __lsan_default_options() { return "detect_leaks=0"; }

namespace shots_test {

using platform::render::Color;
using platform::render::Image;
using platform::ui::PixelRect;

namespace {

constexpr glm::ivec2 kWindow{1280, 720};

}  // namespace

// The right and bottom edges are exclusive: x -5 with width 20 visits columns 0 to 14. A rectangle
// wholly outside the image gives 0.
int CountIn(const Image& image, const PixelRect& rect, const std::function<bool(int x, int y)>& match) {
  const int x0 = std::max(0, int(rect.x)), y0 = std::max(0, int(rect.y));
  const int x1 = std::min(image.width, int(rect.x + rect.width)), y1 = std::min(image.height, int(rect.y + rect.height));
  int count = 0;
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) count += match(x, y);
  }
  return count;
}

bool Near(Color pixel, platform::Color colour, float tolerance) {
  return std::abs(pixel.r - colour.r) <= tolerance && std::abs(pixel.g - colour.g) <= tolerance &&
         std::abs(pixel.b - colour.b) <= tolerance;
}

// Compares colours as vectors: the length ratio is the brightness and the cosine of the angle is
// the hue match. Paint (0.8, 0.2, 0.2) seen as (0.4, 0.1, 0.1) has ratio 0.5 and cosine 1, so it
// matches.
bool LitPaint(Color pixel, platform::Color paint) {
  const glm::vec3 seen(pixel), own(paint.r, paint.g, paint.b);
  const float seenLength = glm::length(seen), ownLength = glm::length(own);
  // Near black a colour has no reliable direction, and a zero length would divide by zero.
  if (seenLength < 0.02f || ownLength < 0.02f) return false;
  const float brightness = seenLength / ownLength;
  return brightness > 0.25f && brightness < 1.6f && glm::dot(seen, own) / (seenLength * ownLength) > 0.995f;
}

void ShotTest::SetUp() {
  if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  // The process id and test name keep tests running in parallel from overwriting each other's
  // picture.
  shot_ = std::filesystem::temp_directory_path() / ("velkaro-shot-" + std::to_string(::getpid()) + "-" + test->name() + ".png");
  window_ = platform::app::WindowLoop::Open(engine(), {.title = "shots",
                                                       .size = kWindow,
                                                       .assets = VELKARO_ASSETS_DIR,
                                                       .frames = 1,
                                                       .screenshot = shot_,
                                                       .ads = &kits_->ads()});
  if (!window_) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
  display_.emplace();
}

// Also runs after a skipped SetUp, when the guard, the window and the file may not exist; each
// step accepts that.
void ShotTest::TearDown() {
  display_.reset();
  window_.reset();
  std::error_code ignored;
  std::filesystem::remove(shot_, ignored);
}

Image ShotTest::Shot() {
  // Without this, a frame that failed to save would be judged by the previous picture.
  std::filesystem::remove(shot_);
  EXPECT_EQ(window_->Run(), 0) << "the screenshot is saved";
  std::optional<Image> image = platform::render::LoadImageFile(shot_);
  if (!image) {
    ADD_FAILURE() << "no screenshot at " << shot_;
    return Image::Filled(kWindow.x, kWindow.y, 4, Color(0));
  }
  EXPECT_EQ(image->width, window_->screen().widthPx);
  EXPECT_EQ(image->height, window_->screen().heightPx);
  return *image;
}

// Every component is enabled again at the end whatever it was before, so pass only enabled,
// non-null ones. The clock gets back the scale it had, which may not be 1.
ShotTest::Pair ShotTest::ShotsWithout(const std::vector<platform::Component*>& hidden) {
  platform::Clock& clock = engine().clock();
  const float scale = clock.scale();
  clock.SetScale(0);
  Pair shots;
  shots.shown = Shot();
  for (platform::Component* component : hidden) component->SetEnabled(false);
  shots.hidden = Shot();
  for (platform::Component* component : hidden) component->SetEnabled(true);
  clock.SetScale(scale);
  return shots;
}

void ShotTest::ExpectNotBlank(const Image& image) {
  // Colours counted at 5 bits a channel, so the noise of one gradient does not pass for a picture.
  std::unordered_map<uint32_t, int> colours;
  for (size_t i = 0; i + 3 < image.pixels.size(); i += 4) {
    // Packs the top five bits of red, green and blue into 15 bits, leaving out alpha: (255, 128,
    // 0) gives 31, 16, 0, so the key is 32256.
    const uint32_t key = (image.pixels[i] >> 3) << 10 | (image.pixels[i + 1] >> 3) << 5 | image.pixels[i + 2] >> 3;
    ++colours[key];
  }
  int largest = 0;
  for (const auto& [key, count] : colours) largest = std::max(largest, count);
  EXPECT_GT(colours.size(), 100u) << "distinct colours";
  EXPECT_LT(largest, int(0.98f * image.width * image.height)) << "one flat colour";
}

void ShotTest::ExpectTextDrawn(const std::string& path) {
  platform::SceneObject* object = At(path);
  auto* text = object ? object->Get<platform::ui::UiText>() : nullptr;
  ASSERT_TRUE(text) << "no text at " << path;
  ASSERT_TRUE(object->activeInHierarchy()) << path << " is not shown";
  const PixelRect rect = window_->presenter().ui().RectOf(*object);
  const Pair shots = ShotsWithout({text});
  const int drawn = TextPixels(shots.shown, rect, text->color);
  const int without = TextPixels(shots.hidden, rect, text->color);
  // Background pixels of the same colour count in both shots and cancel out: 300 shown and 250
  // hidden leave 50, which passes.
  EXPECT_GT(drawn - without, 40) << path << " \"" << text->text << "\": " << drawn << " pixels of its colour in its "
                                 << rect.width << "x" << rect.height << " rectangle, " << without << " when hidden";
}

int ShotTest::TextPixels(const Image& image, const PixelRect& rect, platform::Color colour) {
  return CountIn(image, rect, [&](int x, int y) { return Near(image.At(x, y), colour, 0.12f); });
}

std::optional<PixelRect> ShotTest::ProjectedBox(const platform::SceneObject& body) {
  const glm::ivec2 viewport{window_->screen().widthPx, window_->screen().heightPx};
  const std::optional<glm::vec4> box =
      platform::render::ProjectedBox(window_->presenter().renderer().GetCamera(), viewport, body.transform().localToWorld());
  // z and w hold the width and height. A box at x 1200 that is 100 wide ends at 1300, past a 1280
  // window, and is refused whole, not clipped.
  if (!box || box->x < 0 || box->y < 0 || box->x + box->z > viewport.x || box->y + box->w > viewport.y) return std::nullopt;
  return PixelRect{box->x, box->y, box->z, box->w};
}

// Both conditions are needed: a background of similar hue passes the paint test but does not
// change, and other pixels may change without showing the paint. Coordinates are clipped to the
// shown picture only, so both must be the same size.
int ShotTest::PaintPixels(const Pair& shots, const PixelRect& rect, platform::Color paint) {
  return CountIn(shots.shown, rect, [&](int x, int y) {
    const Color shown = shots.shown.At(x, y);
    const Color hidden = shots.hidden.At(x, y);
    return LitPaint(shown, paint) && glm::length(glm::vec3(shown - hidden)) > 0.08f;
  });
}

}  // namespace shots_test
