/*
 * Carries out outside actions on a button or drag area and translates them to and from their words
 * in files. TakeUiAction checks for an enabled widget, then for reachability, then tells the
 * observer and finally acts, so a refused action leaves no trace in a recording.
 */
#include "engine/ui/UiActions.h"

#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiPointer.h"

#include <array>
#include <utility>

namespace platform::ui {
namespace {

// Not owned: whoever sets it must clear it before the observer goes away.
UiActionObserver* observer = nullptr;

// Both name lookups read this table, so a word written by one is understood by the other.
constexpr std::array<std::pair<UiActionKind, std::string_view>, 7> kNames = {{
    {UiActionKind::Click, "click"},
    {UiActionKind::Press, "hold"},
    {UiActionKind::Release, "unhold"},
    {UiActionKind::BeginDrag, "begindrag"},
    {UiActionKind::DragTo, "dragto"},
    {UiActionKind::EndDrag, "enddrag"},
    {UiActionKind::ResetKnob, "resetknob"},
}};

bool IsButtonAction(UiActionKind kind) {
  return kind == UiActionKind::Click || kind == UiActionKind::Press || kind == UiActionKind::Release;
}

void ActOnButton(UiButton& button, UiActionKind kind) {
  if (kind == UiActionKind::Click) button.Click();
  if (kind == UiActionKind::Press) button.Press();
  if (kind == UiActionKind::Release) button.Release();
}

void ActOnDragArea(UiDragArea& area, UiActionKind kind, Vec2 position) {
  if (kind == UiActionKind::BeginDrag) area.BeginDrag();
  if (kind == UiActionKind::DragTo) area.DragTo(position);
  if (kind == UiActionKind::EndDrag) area.EndDrag();
  if (kind == UiActionKind::ResetKnob) area.ResetDragged();
}

// These end a hold or drag, so they skip the Touchable test; otherwise a button hidden while held
// could not be released.
bool LetsGo(UiActionKind kind) {
  return kind == UiActionKind::Release || kind == UiActionKind::EndDrag || kind == UiActionKind::ResetKnob;
}

}  // namespace

void SetUiActionObserver(UiActionObserver* newObserver) { observer = newObserver; }

UiActionResult TakeUiAction(SceneObject& target, UiActionKind kind, Vec2 position) {
  UiButton* button = target.Get<UiButton>();
  UiDragArea* area = target.Get<UiDragArea>();
  // Only the widget matching the kind counts: a click on an object with just a drag area gives
  // NoWidget. This also guarantees the pointer dereferenced below is not null.
  const bool enabled = IsButtonAction(kind) ? button && button->enabled() : area && area->enabled();
  if (!enabled) return UiActionResult::NoWidget;
  if (!LetsGo(kind) && !Touchable(target)) return UiActionResult::Hidden;
  if (kind != UiActionKind::DragTo) position = {};
  // Told before the widget acts, because the handlers it runs may change the target.
  if (observer) observer->OnUiAction(kind, target, position);
  if (IsButtonAction(kind)) {
    ActOnButton(*button, kind);
  } else {
    ActOnDragArea(*area, kind, position);
  }
  return UiActionResult::Done;
}

std::string_view UiActionName(UiActionKind kind) {
  for (const auto& [k, name] : kNames) {
    if (k == kind) return name;
  }
  return {};
}

std::optional<UiActionKind> UiActionFromName(std::string_view name) {
  for (const auto& [kind, word] : kNames) {
    if (word == name) return kind;
  }
  return std::nullopt;
}

}  // namespace platform::ui
