#pragma once
// A pickup: when the player's car enters it, it calls an operation by name on a tagged object (by
// default "ChangeScore" with 100 on the controller), leaves an effect and is removed. Other cars
// pass through it.
#include "engine/audio/AudioSystem.h"
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

#include <string>

namespace Velkaro {

class GameController;

class VKItem : public platform::Component {
public:
  /// The scene's controller; tells which car is the player's.
  static platform::Ref<GameController> gameController;
  std::string touchFunction = "ChangeScore";      ///< operation called on pickup; empty: none
  float functionParameter = 100;                  ///< its one argument
  std::string functionTarget = "GameController";  ///< tag of the object that receives the call
  platform::TransformRef pickupEffect;
  platform::audio::ClipAsset pickupSound;  ///< played where the item is taken; optional
  platform::TransformRef valuePop;               ///< shows `functionParameter` where the item was taken; optional
  float randomRotation = 360;                     ///< half-width of the random turn, degrees

  void OnStarted() override;
  void OnTriggerEntered(platform::Collider& other) override;

  static void Register();

private:
  void Deliver();
};

}  // namespace Velkaro
