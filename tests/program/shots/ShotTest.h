#pragma once
// The shipped game after a fresh install, drawn in a real window with the OpenGL backend through the
// program's window loop, each shot saved as the program's --screenshot saves it and read back. Needs a
// display (xvfb-run -a); without one, or without OpenGL 3.3, every test skips.
#include "SharedDisplay.h"
#include "support/ShippedGameTest.h"

#include "app/WindowLoop.h"
#include "engine/render/Image.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <memory>
#include <vector>

namespace shots_test {

/// Pixels (x, y) inside `rect` (window pixels, clipped to `image`) for which `match` holds.
int CountIn(const platform::render::Image& image, const platform::ui::PixelRect& rect,
            const std::function<bool(int x, int y)>& match);
/// Whether `pixel` is within `tolerance` of `colour` on each of red, green and blue.
bool Near(platform::render::Color pixel, platform::Color colour, float tolerance);
/// Whether `pixel` is `paint` under some light: the same hue and balance, between a quarter and 1.6
/// times as bright.
bool LitPaint(platform::render::Color pixel, platform::Color paint);

class ShotTest : public velkaro_test::ShippedGameTest {
protected:
  void SetUp() override;
  void TearDown() override;

  /// Runs one frame through the window loop and reads back the screenshot it saved.
  platform::render::Image Shot();
  struct Pair {
    platform::render::Image shown;
    platform::render::Image hidden;
  };
  /// Two shots of one moment (time frozen): as it is, and with `hidden` disabled for the frame.
  Pair ShotsWithout(const std::vector<platform::Component*>& hidden);

  /// Expects the picture not to be blank: many distinct colours, not one flat colour (a loading screen
  /// is mostly its background).
  static void ExpectNotBlank(const platform::render::Image& image);
  /// Expects the text at `path` drawn: pixels of its colour inside its rectangle, which go when the
  /// text is hidden (so they are the text's, not a background's).
  void ExpectTextDrawn(const std::string& path);
  /// Pixels of text colour `colour` inside `rect` of `image`.
  static int TextPixels(const platform::render::Image& image, const platform::ui::PixelRect& rect,
                        platform::Color colour);

  /// Where the unit box of `body` projects with the main camera, in window pixels; nothing when a
  /// corner is behind the camera or off the window.
  std::optional<platform::ui::PixelRect> ProjectedBox(const platform::SceneObject& body);
  /// Pixels inside `rect` that show `paint` (lit) in `shots.shown` and change in `shots.hidden`: where
  /// what was hidden is drawn in its own colour.
  static int PaintPixels(const Pair& shots, const platform::ui::PixelRect& rect, platform::Color paint);

  std::unique_ptr<platform::app::WindowLoop> window_;

private:
  std::filesystem::path shot_;
  std::optional<SharedDisplayGuard> display_;
};

}  // namespace shots_test
