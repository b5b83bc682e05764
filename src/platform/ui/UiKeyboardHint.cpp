/*
 * Matches the object's own text and image to the keyboard guess on enabling and every frame,
 * overriding any enabled state set elsewhere.
 */
#include "platform/ui/UiKeyboardHint.h"

#include "platform/core/Engine.h"
#include "platform/core/SceneObject.h"
#include "platform/ui/UiImage.h"
#include "platform/ui/UiText.h"

namespace platform::ui {

void UiKeyboardHint::Apply() {
  const bool shown = GetInput().KeyboardLikely();
  if (UiText* text = object().Get<UiText>()) text->SetEnabled(shown);
  if (UiImage* image = object().Get<UiImage>()) image->SetEnabled(shown);
}

}  // namespace platform::ui
