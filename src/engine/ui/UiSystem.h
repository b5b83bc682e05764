#pragma once
// The system that runs the interface each frame: pointer input on the widgets of the active canvases
// (press, click, release, hover, drags), then drawing them onto the renderer's screen layer. Add it to
// the engine before the system that renders the frame, and tell it the window size. Where the frame's
// 2D items are gathered by the render system instead, give no renderer and call DrawOn from there.
//
// Every pointer (the mouse, each finger) makes its own gestures: a drag area follows the pointer that
// began on it, a button takes a tap from any pointer, and a widget one pointer holds ignores the others
// until it lets go. Only the mouse hovers.
//
// Scroll texts (UiScrollText) follow drags on them, the wheel and their keys in the same phase.
//
// Pointer input is handled in the frame's render phase, after the components' steps: what a click
// changes, game code sees in its next frame step.
//
// It also offers the helpers input scripts and tests use to click and drag widgets as a player would.
#include "engine/core/Engine.h"
#include "engine/ui/UiDraw.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiScrollText.h"

#include <array>
#include <filesystem>
#include <vector>

namespace platform::render {
class Renderer;
}

namespace platform::ui {

class UiSystem : public EngineSystem {
public:
  struct Settings {
    render::Renderer* renderer = nullptr;  ///< drawn on each frame from Render; null: only through DrawOn
    std::filesystem::path assets = "assets";  ///< fonts come from its fonts/, sprite files from its sprites/
  };

  /// Loads the fonts and installs the sprite loader (see InstallSpriteLoader).
  explicit UiSystem(Settings settings);
  UiSystem(const UiSystem&) = delete;
  UiSystem& operator=(const UiSystem&) = delete;

  /// Sets the window size in pixels (at start and on every resize); 1280 x 720 until then.
  void SetWindowSize(Vec2 pixels) { window_ = pixels; }
  Vec2 windowSize() const { return window_; }

  /// A "Submit" of this frame clicks the focused button, a "Cancel" the way back, before components read
  /// them.
  void InputRead() override;
  /// Handles this frame's pointer input and focus moves, then draws the interface on the renderer, if
  /// there is one.
  void Render() override;
  /// Adds the interface, as the window size lays it out now, to `screen`.
  void DrawOn(render::ScreenLayer& screen);
  /// What the interface drew last, in order.
  const std::vector<UiDrawItem>& lastDraws() const { return lastDraws_; }

  // Helpers for input scripts and tests; they act at once, outside the frame's pointer input. --------

  /// Where `object` lies in the window now (pixels, origin top-left).
  PixelRect RectOf(const SceneObject& object) const { return RectOfObject(object, window_); }
  /// The window pixel at `normalised` inside `object`'s rectangle (x 0 left to 1 right, y 0 bottom to 1
  /// top), for scripts that drive the pointer itself.
  Vec2 PointIn(const SceneObject& object, Vec2 normalised) const { return PixelAt(RectOf(object), normalised); }
  /// The top-most object catching the pointer at `pixel`, or null.
  SceneObject* ObjectAt(Vec2 pixel) const { return HitTest(window_, pixel); }
  /// Clicks `object` as a tap at its centre would: press and release, through the same path as the
  /// pointer, when the tap reaches the object's button or drag area. When something covers it, or the
  /// tap reaches another widget, an interactable button on `object` is clicked directly, unless a fade
  /// above it blocks input. Returns whether
  /// a button was clicked or a drag area tapped; false (logged) for an inactive or unclickable object.
  bool ClickObject(SceneObject& object);
  /// Drags `area` to `normalised` (0..1 inside it, x from the left edge): begins a drag when none is in
  /// progress, moves the knob there (kept inside the area) and reports exactly that point. The drag
  /// goes on until EndDrag. False (logged) when the area's object is inactive.
  bool DragTo(UiDragArea& area, Vec2 normalised);
  /// Ends a drag begun by DragTo or the pointer and puts the knob back; false when none is in progress.
  bool EndDrag(UiDragArea& area);

private:
  /// After a change of language, every text shown by key takes the new language's text.
  void FollowLanguage();
  void HandlePointers();
  /// Whether another pointer's gesture than `pointer`'s holds the button or the drag area of `target`.
  bool HeldByOther(const PointerTarget& target, int pointer) const;
  /// Drags, wheel notches and keys that move the scroll texts (UiScrollText).
  void ScrollTexts();
  void SetHovered(UiButton* button);
  void ShowFocus(UiButton* button);
  void DrawFocusFrame(const UiFocus& focus, render::ScreenLayer& screen);

  render::Renderer* renderer_;
  UiFonts fonts_;
  SpriteTextures textures_;
  Vec2 window_{1280, 720};
  std::array<PointerGesture, kPointerCount> gestures_;  // by pointer id
  Ref<UiButton> hovered_;
  Ref<UiButton> focused_;
  Ref<UiDragArea> scripted_;  // the area an input script drags
  Ref<UiScrollText> dragged_;  // the scroll text a pointer drag moves
  int draggedBy_ = kMousePointer;  // the pointer that drags it
  float dragFrom_ = 0;         // the pointer's height at the drag's last step, pixels
  float dragScale_ = 1;        // its canvas's pixels per canvas unit
  std::vector<UiDrawItem> lastDraws_;
  uint64_t textsRevision_ = 0;
};

}  // namespace platform::ui
