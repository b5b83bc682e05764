#pragma once
// Plays an interface animation in real time, posing it frame by frame, so it runs to its end while
// the game is paused.
#include "engine/anim/Animation.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class AnimateUI : public platform::Component {
public:
  /// Real seconds since start at the latest frame.
  float currentTime = 0;
  float previousTime = 0;
  /// Real seconds since the previous frame.
  float deltaTime = 0;
  /// The clip played; without one nothing animates.
  platform::AssetRef<platform::anim::AnimationClip> introAnimation;
  /// The animation component of this object, taken at creation.
  platform::Ref<platform::anim::Animation> animationObject;
  /// Play position in seconds.
  float animationTime = 0;
  bool isAnimating = false;
  /// Restart the animation each time the object is enabled.
  bool playOnEnabled = true;

  void OnCreated() override;
  void OnEnabled() override;
  void OnFrame() override;

  /// Starts the intro animation from its beginning.
  void PlayAnimation();

  static void Register();
};

}  // namespace Velkaro
