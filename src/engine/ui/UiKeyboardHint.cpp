/*
 * Switches its own object's text and image on or off together, following KeyboardLikely when the
 * component is enabled and on each frame.
 */
#include "engine/ui/UiKeyboardHint.h"

#include "engine/core/Engine.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"

namespace platform::ui {

void UiKeyboardHint::Apply() {
  const bool shown = GetInput().KeyboardLikely();
  if (UiText* text = object().Get<UiText>()) text->SetEnabled(shown);
  if (UiImage* image = object().Get<UiImage>()) image->SetEnabled(shown);
}

}  // namespace platform::ui
