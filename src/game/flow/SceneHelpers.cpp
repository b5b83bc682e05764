/*
 * Small steps for components whose scene references may be unset: the setters resolve the
 * reference, then the component they need, and quietly do nothing when either is missing. Required
 * is the one that speaks up, and it hands back the condition it was given, so a caller can test
 * and report in one expression.
 */
#include "game/flow/SceneHelpers.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/data/Texts.h"
#include "engine/ui/UiText.h"

#include <string>

namespace Velkaro {

bool Required(const platform::Component& owner, bool present, std::string_view field) {
  if (!present) {
    platform::GetWorld().LogOnce("object " + owner.object().path() + ": " + owner.type().name + " needs `" +
                                 std::string(field) + "` set in the scene; the step that uses it is skipped");
  }
  return present;
}

void SetShown(const platform::TransformRef& target, bool shown) {
  if (platform::Transform* t = target.get()) t->object().SetActive(shown);
}

void ShowNumber(const platform::TransformRef& target, int value) {
  platform::Transform* t = target.get();
  if (!t) return;
  if (auto* text = t->object().Get<platform::ui::UiText>()) text->SetLocalText(platform::LocalText::OfInteger(value));
}

void PlayAnimation(const platform::TransformRef& target) {
  platform::Transform* t = target.get();
  if (!t) return;
  if (auto* animation = t->object().Get<platform::anim::Animation>()) animation->Play();
}

}  // namespace Velkaro
