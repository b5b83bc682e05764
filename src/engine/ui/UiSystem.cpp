/*
 * Runs the interface through two phases of a frame. InputRead gives the keyboard to the current
 * text field or, without one, to the focus; Render then follows the language, feeds the pointers
 * to their gestures, scrolls texts, moves the focus and draws. Hit tests, layout and drawing all
 * use the same window size, so it must be current before either phase. The click and drag helpers
 * work on the same widgets at once, outside those phases.
 */
#include "engine/ui/UiSystem.h"

#include "engine/base/Log.h"
#include "engine/data/Texts.h"
#include "engine/render/Renderer.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

namespace platform::ui {

UiSystem::UiSystem(Settings settings)
    : renderer_(settings.renderer), fonts_(UiFonts::Load(settings.assets / "fonts")) {
  if (!fonts_.regular) log::Warn("interface: no font in " + (settings.assets / "fonts").string() + "; texts are not drawn");
  InstallSpriteLoader(settings.assets / "sprites");
}

void UiSystem::InputRead() {
  // A field being edited takes the input alone: returning here keeps its keys from also submitting
  // or going back.
  if (UiTextInput* field = UiTextInput::Current()) {
    field->ReadInput(GetInput());
    return;
  }
  if (UiFocus* focus = UiFocus::Current()) {
    focus->Submit(GetInput(), window_);
    focus->Back(GetInput(), window_);
  }
}

// ScrollTexts runs before Navigate because it claims "Vertical" when an arrow scrolls a text; in
// the other order the same key press would also move the focus.
void UiSystem::Render() {
  FollowLanguage();
  HandlePointers();
  ScrollTexts();
  UiFocus* focus = UiFocus::Current();
  if (focus && !UiTextInput::Current()) focus->Navigate(GetInput(), window_);
  ShowFocus(focus ? focus->Focused(window_) : nullptr);
  if (renderer_) DrawOn(renderer_->Screen());
}

// Comparing revisions makes a repeated call cheap, so Render and DrawOn can both call it; DrawOn
// may be used without Render drawing.
void UiSystem::FollowLanguage() {
  if (textsRevision_ == GetTexts().revision()) return;
  textsRevision_ = GetTexts().revision();
  for (Component* text : GetWorld().ComponentsOf(types().Ensure<UiText>())) static_cast<UiText*>(text)->ShowInLanguage();
}

void UiSystem::HandlePointers() {
  for (PointerGesture& gesture : gestures_) gesture.DropInactive();
  // A scripted drag belongs to no entry of `gestures_`, so DropInactive does not reach it and it
  // is ended here.
  if (UiDragArea* area = scripted_.get(); area && !area->object().activeInHierarchy()) EndDrag(*area);
  const InputState& input = GetInput();
  SetHovered(TargetOf(ObjectAt(input.pointerPosition(kMousePointer))).button.get());
  for (int pointer = 0; pointer < kPointerCount; ++pointer) {
    if (!input.PointerDown(pointer) && !input.PointerHeld(pointer) && !input.PointerUp(pointer)) continue;
    const Vec2 at = input.pointerPosition(pointer);
    const PointerTarget over = TargetOf(ObjectAt(at));
    PointerGesture& gesture = gestures_[size_t(pointer)];
    if (input.PointerDown(pointer)) {
      PointerTarget free = over;
      // The whole target is dropped even if the other pointer holds just its button or just its
      // drag area.
      if (HeldByOther(over, pointer)) free = {};
      gesture.Press(free, at, window_);
    } else if (input.PointerHeld(pointer)) {
      gesture.Move(at, window_);
    }
    // Not an else: a tap that goes down and up within one frame is pressed above and released
    // here, both in this pass.
    if (input.PointerUp(pointer)) gesture.Release(over);
  }
}

bool UiSystem::HeldByOther(const PointerTarget& target, int pointer) const {
  for (int other = 0; other < kPointerCount; ++other) {
    if (other == pointer) continue;
    const PointerGesture& gesture = gestures_[size_t(other)];
    if (target.button && gesture.button() == target.button.get()) return true;
    if (target.dragArea && gesture.dragArea() == target.dragArea.get()) return true;
  }
  return false;
}

void UiSystem::ScrollTexts() {
  UiScrollText* top = nullptr;
  UiNode topNode;
  VisitInterface(window_, [&](const UiNode& node) {
    UiScrollText* scroll = node.object->Get<UiScrollText>();
    if (scroll && scroll->enabled() && node.scale > 0) {
      // Overwritten on each match, so the last one visited remains; DrawOn adds items in the same
      // visiting order, which makes it the top-most.
      top = scroll;
      topNode = node;
    }
  });
  InputState& input = GetInput();
  // Stops as soon as a drag is held, so a second pointer cannot take it over.
  for (int pointer = 0; pointer < kPointerCount && !dragged_; ++pointer) {
    const Vec2 at = input.pointerPosition(pointer);
    if (input.PointerDown(pointer) && top && topNode.interactable && topNode.rect.Contains(at)) {
      dragged_ = *top;
      draggedBy_ = pointer;
      dragFrom_ = at.y;
      dragScale_ = topNode.scale;
    }
  }
  if (UiScrollText* scroll = dragged_.get(); scroll && scroll->object().activeInHierarchy()) {
    const float y = input.pointerPosition(draggedBy_).y;
    // From pixel 300 to 280 at a scale of 2 the text moves up by (300 - 280) / 2 = 10 canvas
    // units.
    scroll->ScrollBy((dragFrom_ - y) / dragScale_);  // the text follows the pointer
    dragFrom_ = y;
  }
  // Checked after the scroll step, so movement in the release frame still counts.
  if (input.PointerUp(draggedBy_) || (dragged_ && !dragged_->object().activeInHierarchy())) dragged_.reset();
  if (!top || !topNode.interactable) return;

  const UiText* text = top->object().Get<UiText>();
  // Without a UiText or a font the line height is 0: wheel and arrows then move nothing, and a
  // page is the full rectangle.
  const float line = text && fonts_.regular ? fonts_.Face(text->bold)->LineHeight(text->fontSize) : 0;
  // A rectangle 400 pixels high at scale 2 is 200 units; with lines of 40 a page is 160, keeping
  // one line in view. The maximum keeps a page from being less than a line in a low rectangle.
  const float page = std::max(line, topNode.rect.height / topNode.scale - line);
  float by = 0;
  if (input.ButtonDown(kScrollUpButton)) by -= top->wheelLines * line;
  if (input.ButtonDown(kScrollDownButton)) by += top->wheelLines * line;
  if (input.KeyDown(Key::PageUp)) by -= page;
  if (input.KeyDown(Key::PageDown)) by += page;
  // The arrows scroll while there is more to see that way; past the end they move the focus.
  const bool up = input.KeyDown(Key::Up) && top->offset() > 0;
  const bool down = input.KeyDown(Key::Down) && top->offset() < top->range();
  if (up) by -= line;
  if (down) by += line;
  if (up || down) input.Claim("Vertical");
  top->ScrollBy(by);
  // Applied after the relative steps, so Home and End override them; with both pressed, End wins.
  if (input.KeyDown(Key::Home)) top->ScrollTo(0);
  if (input.KeyDown(Key::End)) top->ScrollTo(top->range());
}

void UiSystem::SetHovered(UiButton* button) {
  // Clearing comes before setting, so passing the button that is already hovered leaves it marked.
  // ShowFocus depends on the same order.
  if (UiButton* previous = hovered_.get()) previous->hovered_ = false;
  hovered_ = button;
  if (button) button->hovered_ = true;
}

void UiSystem::ShowFocus(UiButton* button) {
  if (UiButton* previous = focused_.get()) previous->focused_ = false;
  focused_ = button;
  if (button) button->focused_ = true;
}

// Four bars around the focused button, over everything it is drawn with.
void UiSystem::DrawFocusFrame(const UiFocus& focus, render::ScreenLayer& screen) {
  const UiButton* button = focused_.get();
  if (!button) return;
  const PixelRect r = RectOf(button->object());
  const float w = focus.highlightWidth;
  const render::Color colour{focus.highlightColor.r, focus.highlightColor.g, focus.highlightColor.b, focus.highlightColor.a};
  // The top and bottom bars are longer by the width at both ends to fill the corners, while the
  // side bars span just the button's height: a 100-pixel button with width 4 gets 108-pixel bars.
  for (render::Rect bar : {render::Rect{r.x - w, r.y - w, r.width + 2 * w, w}, render::Rect{r.x - w, r.y + r.height, r.width + 2 * w, w},
                           render::Rect{r.x - w, r.y, w, r.height}, render::Rect{r.x + r.width, r.y, w, r.height}}) {
    render::ScreenQuad quad;
    quad.rect = bar;
    quad.color = colour;
    screen.AddQuad(quad);
  }
}

void UiSystem::DrawOn(render::ScreenLayer& screen) {
  FollowLanguage();
  lastDraws_.clear();
  VisitInterface(window_, [this](const UiNode& node) { DrawNode(node, fonts_, textures_, lastDraws_); });
  for (const UiDrawItem& item : lastDraws_) {
    if (const auto* quad = std::get_if<render::ScreenQuad>(&item)) {
      screen.AddQuad(*quad);
    } else {
      screen.AddText(std::get<render::ScreenText>(item));
    }
  }
  if (const UiFocus* focus = UiFocus::Current()) DrawFocusFrame(*focus, screen);
}

bool UiSystem::ClickObject(SceneObject& object) {
  if (!object.activeInHierarchy()) {
    log::Warn("interface: cannot click " + object.path() + ": it is not active");
    return false;
  }
  const PixelRect rect = RectOf(object);
  const Vec2 centre = PixelAt(rect, {0.5f, 0.5f});
  const PointerTarget own = TargetOf(&object);
  const PointerTarget over = TargetOf(ObjectAt(centre));
  if (!own.empty() && over == own) {
    // A gesture of its own leaves those of the real pointers untouched.
    PointerGesture tap;
    tap.Press(over, centre, window_);
    tap.Release(over);
    UiButton* button = own.button.get();
    return own.dragArea || (button && button->interactable);
  }
  UiButton* button = object.Get<UiButton>();
  // Reached when the centre is covered or belongs to another widget; the hit test is skipped, so
  // enabled, interactable and fades are checked here instead.
  if (button && button->enabled() && button->interactable && FadesLetThrough(object)) {
    button->Click();
    return true;
  }
  log::Warn("interface: cannot click " + object.path() + ": a tap at its centre does not reach a button of it");
  return false;
}

bool UiSystem::DragTo(UiDragArea& area, Vec2 normalised) {
  if (!area.object().activeInHierarchy()) {
    log::Warn("interface: cannot drag " + area.object().path() + ": it is not active");
    return false;
  }
  area.BeginDrag();
  // Remembered so that HandlePointers can end the drag if the area goes inactive.
  scripted_ = area;
  MoveKnob(area, PointIn(area.object(), normalised), window_);
  area.DragTo(normalised);
  return true;
}

bool UiSystem::EndDrag(UiDragArea& area) {
  if (!area.dragging()) return false;
  area.EndDrag();
  area.ResetDragged();
  // Another area's scripted drag stays remembered.
  if (scripted_ == Ref<UiDragArea>(area)) scripted_.reset();
  return true;
}

}  // namespace platform::ui
