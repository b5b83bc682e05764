/*
 * Keeps one selected object and turns keyboard or gamepad input into moves of that selection and
 * clicks on buttons. Navigate, Submit and Back work from FocusableButtons, which walks the
 * interface and keeps the buttons a press could hit at that moment. The selection is not cleared
 * when its button becomes unreachable; Reachable filters it on each use, so it counts again once
 * the button is back.
 */
#include "engine/ui/UiFocus.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiBackButton.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiTree.h"

#include <algorithm>
#include <cmath>
#include <limits>

namespace platform::ui {
namespace {

constexpr const char* kSubmit = "Submit";
constexpr const char* kHorizontal = "Horizontal";
constexpr const char* kVertical = "Vertical";

Vec2 Centre(const PixelRect& rect) { return PixelAt(rect, {0.5f, 0.5f}); }

bool Navigable(const SceneObject& object) {
  const Canvas* canvas = CanvasAbove(object);
  return canvas && canvas->keyboardNavigation;
}

// -1, 0 or 1: the side the axis is pushed to, as a held button would read it.
int Push(const InputState& input, const char* axis) {
  if (input.AxisPushed(axis, true)) return 1;
  return input.AxisPushed(axis, false) ? -1 : 0;
}

// The nearest of `buttons` (but `from`) from `start` in `direction` (window pixels, y down), favouring
// those in line.
UiButton* NearestTowards(const std::vector<UiButton*>& buttons, const UiButton* from, Vec2 start, Vec2 direction,
                         Vec2 window) {
  UiButton* best = nullptr;
  float bestScore = std::numeric_limits<float>::max();
  for (UiButton* button : buttons) {
    const Vec2 offset = Centre(RectOfObject(button->object(), window)) - start;
    const float along = glm::dot(offset, direction);
    // Skips the starting button and whatever lies behind the start or at most a pixel ahead of it.
    if (button == from || along <= 1) continue;
    // Distance to the side counts double: going right, a button 100 ahead and 60 off scores 220
    // and loses to one straight ahead at 180.
    const float score = along + 2 * std::abs(offset.x * direction.y - offset.y * direction.x);
    if (score < bestScore) {
      bestScore = score;
      best = button;
    }
  }
  return best;
}

}  // namespace

std::vector<UiButton*> FocusableButtons(Vec2 window) {
  std::vector<UiButton*> found;
  VisitInterface(window, [&](const UiNode& node) {
    UiButton* button = node.object->Get<UiButton>();
    if (!button || !button->enabled() || !button->interactable || !node.interactable) return;
    if (!Navigable(*node.object)) return;
    // A hit test at the centre drops buttons covered by something that catches the pointer, such
    // as a dialog's backdrop; each test walks the interface again.
    if (TargetOf(HitTest(window, Centre(node.rect))).button.get() == button) found.push_back(button);
  });
  return found;
}

UiFocus* UiFocus::Current() { return GetWorld().FindFirst<UiFocus>(); }

void UiFocus::OnStarted() {
  // A selection made before the start is kept.
  if (!selected_) selected_ = firstSelected;
}

UiButton* UiFocus::Focused(Vec2 window) const { return Reachable(selected_, window); }

UiButton* UiFocus::Reachable(const ObjectRef& ref, Vec2 window) {
  SceneObject* object = ref.get();
  UiButton* button = object ? object->Get<UiButton>() : nullptr;
  if (!button || !object->activeInHierarchy()) return nullptr;
  const std::vector<UiButton*> reachable = FocusableButtons(window);
  return std::find(reachable.begin(), reachable.end(), button) != reachable.end() ? button : nullptr;
}

void UiFocus::Navigate(InputState& input, Vec2 window) {
  const int horizontal = Push(input, kHorizontal);
  const int vertical = Push(input, kVertical);
  // Only a change of side counts, so a held axis moves the focus once.
  const bool newHorizontal = horizontal != 0 && horizontal != horizontal_ && !input.Claimed(kHorizontal);
  const bool newVertical = vertical != 0 && vertical != vertical_ && !input.Claimed(kVertical);
  // Stored even when the axis is claimed, so a push still held when the claim ends does not move
  // the focus.
  horizontal_ = horizontal;
  vertical_ = vertical;
  const bool tab = input.KeyDown(Key::Tab);
  if (!newHorizontal && !newVertical && !tab) return;

  const std::vector<UiButton*> buttons = FocusableButtons(window);
  if (buttons.empty()) return;
  UiButton* from = Focused(window);
  UiButton* to = nullptr;
  if (tab) {
    const bool back = input.KeyHeld(Key::LeftShift) || input.KeyHeld(Key::RightShift);
    const auto at = std::find(buttons.begin(), buttons.end(), from) - buttons.begin();
    const auto count = std::ptrdiff_t(buttons.size());
    // Wraps at both ends: with 3 buttons, going back from index 0 gives (0 + 2) % 3 = 2.
    to = !from ? buttons.front() : buttons[size_t((at + (back ? count - 1 : 1)) % count)];
  } else {
    // Up on the axis is up the screen, where pixels count down. With nothing focused the way is
    // taken from the middle of the window, so the first push lands where it points.
    const Vec2 direction = newHorizontal ? Vec2(float(horizontal), 0) : Vec2(0, -float(vertical));
    const Vec2 start = from ? Centre(RectOfObject(from->object(), window)) : window * 0.5f;
    to = NearestTowards(buttons, from, start, direction, window);
  }
  // With no button that way the selection stays.
  if (to) selected_ = &to->object();
}

void UiFocus::Submit(InputState& input, Vec2 window) {
  if (!input.ButtonDown(kSubmit) || input.Claimed(kSubmit)) return;
  UiButton* button = input.KeyDown(Key::Enter) ? Reachable(enterButton, window) : nullptr;
  if (!button) button = Focused(window);
  // Taken only once there is a button to click, so otherwise the press stays free for others, and
  // before the click, so its handlers find the press already claimed.
  if (button && input.TakeButtonDown(kSubmit)) button->Click();
}

void UiFocus::Back(InputState& input, Vec2 window) {
  if (!input.ButtonDown(kCancelButton) || input.Claimed(kCancelButton)) return;
  const std::vector<UiButton*> reachable = FocusableButtons(window);
  // The top-most way back: a dialog's before the screen beneath it.
  for (auto it = reachable.rbegin(); it != reachable.rend(); ++it) {
    if (!(*it)->object().Get<UiBackButton>()) continue;
    if (input.TakeButtonDown(kCancelButton)) (*it)->Click();
    return;
  }
}

}  // namespace platform::ui
