/*
 * Drives an animation by hand from the engine's real-time clock. PlayAnimation rewinds the
 * position and marks it running; OnFrame then poses the clip there, adds the real time since the
 * frame before and stops at the clip's end. Both use the component reference taken in OnCreated.
 */
#include "game/menus/AnimateUI.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"

namespace Velkaro {
namespace {

float RealNow() { return float(platform::GetClock().realTime()); }

}  // namespace

void AnimateUI::OnCreated() {
  currentTime = previousTime = RealNow();
  animationObject = object().Get<platform::anim::Animation>();
}

void AnimateUI::OnEnabled() {
  if (playOnEnabled) PlayAnimation();
}

void AnimateUI::PlayAnimation() {
  if (!introAnimation) return;
  animationTime = 0;
  // Restarting the clock here keeps idle time out of the first deltaTime, which would otherwise
  // skip part of the clip.
  currentTime = previousTime = RealNow();
  isAnimating = true;
  if (platform::anim::Animation* animation = animationObject.get()) animation->Play();
}

void AnimateUI::OnFrame() {
  if (!introAnimation || !isAnimating) return;
  platform::anim::Animation* animation = animationObject.get();
  if (!animation) return;
  const float now = RealNow();
  deltaTime = now - previousTime;
  currentTime = previousTime = now;
  const std::string& state = introAnimation->name;
  // Posed before deltaTime is added, so the first frame shows position 0.
  animation->SetTime(state, animationTime);
  animation->Sample();
  animationTime += deltaTime;
  const float length = animation->clipLength();
  // The last step can overshoot: for a 1 s clip, 0.98 + 0.03 gives 1.01, and the final pose is
  // taken at exactly 1.
  if (animationTime >= length) {
    animation->SetTime(state, length);
    animation->Sample();
    isAnimating = false;
  }
}

void AnimateUI::Register() {
  platform::types()
      .Add<AnimateUI>("AnimateUI")
      .Field("currentTime", &AnimateUI::currentTime)
      .Field("previousTime", &AnimateUI::previousTime)
      .Field("deltaTime", &AnimateUI::deltaTime)
      .Field("introAnimation", &AnimateUI::introAnimation)
      .Field("animationObject", &AnimateUI::animationObject)
      .Field("animationTime", &AnimateUI::animationTime)
      .Field("isAnimating", &AnimateUI::isAnimating)
      .Field("playOnEnabled", &AnimateUI::playOnEnabled)
      .Op("PlayAnimation", &AnimateUI::PlayAnimation);
}

}  // namespace Velkaro
