/*
 * Tells the type registry which name in scene data stands for which component, field or method of
 * the interface. Each chain adds one type, then its fields by member pointer, some with a range,
 * and its callable methods through Op. The strings are what scenes are written with, so renaming a
 * C++ member is harmless while changing a string cuts off the scenes that use it. State that is
 * left out here, such as a text field's typed text, is not scene data.
 */
#include "engine/ui/UiTypes.h"

#include "engine/core/TypeRegistry.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiBackButton.h"
#include "engine/ui/UiFullWindow.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiKeyboardHint.h"
#include "engine/ui/UiPanelSwitch.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiScrollText.h"
#include "engine/ui/UiText.h"
#include "engine/ui/UiTextInput.h"

namespace platform::ui {
namespace {

// One template serves both rectangles, so the landscape and the portrait form keep the same five
// field names. A field added here must exist in both types.
template <class Rect>
void AddRectType(const char* name) {
  types()
      .Add<Rect>(name)
      .Field("anchorMin", &Rect::anchorMin)
      .Field("anchorMax", &Rect::anchorMax)
      .Field("pivot", &Rect::pivot)
      .Field("anchoredPosition", &Rect::anchoredPosition)
      .Field("sizeDelta", &Rect::sizeDelta);
}

}  // namespace

void RegisterUiTypes() {
  // Registered ahead of the components, because fields such as UiTextInput's `onConfirm` are lists
  // of this record.
  RegisterUiCall();
  types()
      .Add<Canvas>("Canvas")
      .Field("referenceResolution", &Canvas::referenceResolution)
      .Field("matchWidthOrHeight", &Canvas::matchWidthOrHeight)
      .Field("sortOrder", &Canvas::sortOrder)
      .Field("keyboardNavigation", &Canvas::keyboardNavigation)
      .Field("fitInside", &Canvas::fitInside)
      .Field("portraitResolution", &Canvas::portraitResolution);
  AddRectType<UiRect>("UiRect");
  AddRectType<UiPortraitRect>("UiPortraitRect");
  types()
      .Add<UiText>("UiText")
      .Field("text", &UiText::text)
      .Field("textKey", &UiText::textKey, &UiText::OnTextKeyLoaded)
      .Field("fontSize", &UiText::fontSize, InRange<float>{0, UiText::kMaxFontSize})
      .Field("color", &UiText::color)
      .Field("alignment", &UiText::alignment)
      .Field("bold", &UiText::bold)
      .Field("wrap", &UiText::wrap)
      .Field("minFontScale", &UiText::minFontScale);
  // The lower bound of 0.01 keeps out zero and negative values.
  types()
      .Add<UiScrollText>("UiScrollText")
      .Field("wheelLines", &UiScrollText::wheelLines, InRange<float>{0.01f, UiScrollText::kMaxWheelLines});
  types()
      .Add<UiImage>("UiImage")
      .Field("color", &UiImage::color)
      .Field("materialColor", &UiImage::materialColor)
      .Field("sprite", &UiImage::sprite)
      .Field("imageType", &UiImage::type)  // "type" names the component itself in scene data
      .Field("fillMethod", &UiImage::fillMethod)
      .Field("fillAmount", &UiImage::fillAmount_)
      .Field("raycastTarget", &UiImage::raycastTarget);
  // Only Click can be called by name here; Press and Release are left to code.
  types()
      .Add<UiButton>("UiButton")
      .Field("interactable", &UiButton::interactable)
      .Field("normalTint", &UiButton::normalTint)
      .Field("hoverTint", &UiButton::hoverTint)
      .Field("pressedTint", &UiButton::pressedTint)
      .Field("onClick", &UiButton::onClick)
      .Field("onPress", &UiButton::onPress)
      .Field("onRelease", &UiButton::onRelease)
      .Op("Click", &UiButton::Click);
  types()
      .Add<UiDragArea>("UiDragArea")
      .Field("dragged", &UiDragArea::dragged)
      .Field("rightToLeft", &UiDragArea::rightToLeft)
      .Field("onBeginDrag", &UiDragArea::onBeginDrag)
      .Field("onEndDrag", &UiDragArea::onEndDrag);
  types()
      .Add<UiFocus>("UiFocus")
      .Field("firstSelected", &UiFocus::firstSelected)
      .Field("enterButton", &UiFocus::enterButton)
      .Field("highlightColor", &UiFocus::highlightColor)
      .Field("highlightWidth", &UiFocus::highlightWidth);
  // The range matches the clamp in UiTextInput::OnEnabled. `accepts` and the events `confirmed`,
  // `cancelled` and `refused` are for code, so they have no entry.
  types()
      .Add<UiTextInput>("UiTextInput")
      .Field("shown", &UiTextInput::shown)
      .Field("maxLength", &UiTextInput::maxLength, InRange<int>{1, UiTextInput::kMaxLength})
      .Field("letters", &UiTextInput::letters)
      .Field("onConfirm", &UiTextInput::onConfirm)
      .Field("onCancel", &UiTextInput::onCancel)
      .Op("Confirm", &UiTextInput::Confirm)
      .Op("Cancel", &UiTextInput::Cancel)
      .Op("Focus", &UiTextInput::Focus);
  // These three have no fields to set: being on the object is the whole setting, as when the
  // interface walk tests for UiFullWindow to give a child the window's area.
  types().Add<UiKeyboardHint>("UiKeyboardHint");
  types().Add<UiBackButton>("UiBackButton");
  types().Add<UiFullWindow>("UiFullWindow");
  types()
      .Add<UiPanelSwitch>("UiPanelSwitch")
      .Field("show", &UiPanelSwitch::show)
      .Field("hide", &UiPanelSwitch::hide)
      .Field("switchOnStart", &UiPanelSwitch::switchOnStart)
      .Op("Switch", &UiPanelSwitch::Switch);
  // Both reach down the tree: alphas multiply, so 0.5 inside 0.5 draws at 0.25, and one false
  // `interactable` covers everything below it.
  types().Add<UiFade>("UiFade").Field("alpha", &UiFade::alpha).Field("interactable", &UiFade::interactable);
}

}  // namespace platform::ui
