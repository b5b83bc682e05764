#pragma once
// An engine with the interface system over a headless renderer, and small builders for canvases,
// widgets and pointer gestures.
#include "support/EngineTest.h"

#include "engine/render/Renderer.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTypes.h"

#include <cmath>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

namespace platform::ui::testing {

/// Last in the frame, like the app's render system: keeps what the screen layer received, then draws.
class ScreenCapture : public EngineSystem {
public:
  explicit ScreenCapture(render::Renderer& renderer) : renderer_(renderer) {}
  void Render() override {
    geometry = renderer_.Screen().Build();
    renderer_.RenderFrame();
  }
  render::ScreenGeometry geometry;

private:
  render::Renderer& renderer_;
};

inline std::string Describe(const PixelRect& r) {
  std::ostringstream out;
  out << "{" << r.x << ", " << r.y << ", " << r.width << ", " << r.height << "}";
  return out.str();
}

/// Rectangles equal to a thousandth of a pixel (canvas scales come out of logarithms).
inline ::testing::AssertionResult SameRect(const PixelRect& actual, const PixelRect& expected) {
  const float tolerance = 1e-3f;
  if (std::abs(actual.x - expected.x) < tolerance && std::abs(actual.y - expected.y) < tolerance &&
      std::abs(actual.width - expected.width) < tolerance && std::abs(actual.height - expected.height) < tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << Describe(actual) << " instead of " << Describe(expected);
}
inline ::testing::AssertionResult SameRect(const render::Rect& actual, const PixelRect& expected) {
  return SameRect(PixelRect{actual.x, actual.y, actual.width, actual.height}, expected);
}

class UiTest : public velkaro_test::EngineTest {
protected:
  UiTest() : EngineTest(VELKARO_ASSETS_DIR) {
    RegisterUiTypes();
    engine().AddSystem(&ui);
    engine().AddSystem(&capture);
  }
  ~UiTest() override {
    engine().RemoveSystem(&capture);
    engine().RemoveSystem(&ui);
  }

  /// A canvas of reference 1280 x 720 matching width and height half and half.
  SceneObject& MakeCanvas(const std::string& name, int sortOrder = 0) {
    SceneObject& object = world().Create(name);
    object.Add<Canvas>().sortOrder = sortOrder;
    return object;
  }
  /// A rectangle at `r` in canvas units measured from the canvas's top-left (window pixels at scale 1).
  SceneObject& Place(SceneObject& parent, const std::string& name, PixelRect r) {
    SceneObject& object = world().Create(name, &parent);
    UiRect& rect = object.Add<UiRect>();
    rect.anchorMin = rect.anchorMax = rect.pivot = {0, 1};
    rect.anchoredPosition = {r.x, -r.y};
    rect.sizeDelta = {r.width, r.height};
    return object;
  }
  /// A button with an image at `r`.
  UiButton& MakeButton(SceneObject& parent, const std::string& name, PixelRect r) {
    SceneObject& object = Place(parent, name, r);
    object.Add<UiImage>();
    return object.Add<UiButton>();
  }
  /// Notes "<label>:press", "<label>:release" and "<label>:click" in `journal`.
  void Watch(UiButton& button, const std::string& label) {
    button.pressed.Add([this, label] { journal.push_back(label + ":press"); });
    button.released.Add([this, label] { journal.push_back(label + ":release"); });
    button.clicked.Add([this, label] { journal.push_back(label + ":click"); });
  }

  /// Each moves, presses or lets go of one pointer (the mouse unless told) and runs a frame.
  void MoveTo(Vec2 p, int pointer = kMousePointer) {
    GetInput().MovePointer(p, pointer);
    Frames(1);
  }
  void PressAt(Vec2 p, int pointer = kMousePointer) {
    GetInput().MovePointer(p, pointer);
    GetInput().PressPointer(pointer);
    Frames(1);
  }
  void ReleaseAt(Vec2 p, int pointer = kMousePointer) {
    GetInput().MovePointer(p, pointer);
    GetInput().ReleasePointer(pointer);
    Frames(1);
  }
  void Tap(Vec2 p) {
    PressAt(p);
    ReleaseAt(p);
  }

  std::unique_ptr<render::Renderer> renderer = render::MakeHeadlessRenderer();
  UiSystem ui{{renderer.get(), VELKARO_ASSETS_DIR}};
  ScreenCapture capture{*renderer};
  std::vector<std::string> journal;
};

}  // namespace platform::ui::testing
