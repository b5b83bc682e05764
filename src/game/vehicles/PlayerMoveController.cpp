/*
 * Polls the movement pad each frame to shift the object, and turns it from the look pad in one of
 * two ways. Continuous mode polls that pad in the same frame step, after the move; progressive
 * mode works from the pad's events, subscribed at creation and removed at destruction. Both modes
 * end in the same turn function, and the mode flag is tested on each use, so it can change while
 * running.
 */
#include "game/vehicles/PlayerMoveController.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/vehicles/SimpleTouchController.h"

using platform::Vec2;
using platform::Vec3;

void PlayerMoveController::OnCreated() {
  _rigidbody = object().Get<platform::PhysicsBody>();
  if (SimpleTouchController* look = rightController.get()) {
    touchId_ = look->TouchEvent.Add([this](Vec2 value) { RightController_TouchEvent(value); });
    stateId_ = look->TouchStateEvent.Add([this](bool present) { RightController_TouchStateEvent(present); });
  }
}

// The callbacks capture `this`, so they must leave the pad's events before this component is gone;
// the ids stored in OnCreated identify them.
void PlayerMoveController::OnDestroyed() {
  if (SimpleTouchController* look = rightController.get()) {
    look->TouchEvent.Remove(touchId_);
    look->TouchStateEvent.Remove(stateId_);
  }
}

void PlayerMoveController::OnFrame() {
  float dt = platform::GetClock().delta();
  if (SimpleTouchController* move = leftController.get()) {
    Vec2 step = move->movementVector * (dt * speedMovements);
    // The step follows the object's own axes, so looking around changes the heading, and a pitched
    // object also moves up or down. Full forward deflection at 5 units per second moves 0.1 units
    // in a 0.02 s frame.
    Vec3 target = transform().position() + transform().forward() * step.y + transform().right() * step.x;
    // Without a body the object is moved directly.
    if (platform::PhysicsBody* body = _rigidbody.get()) {
      body->MovePosition(target);
    } else {
      transform().SetPosition(target);
    }
  }
  if (!continuousRightController) return;
  if (SimpleTouchController* look = rightController.get()) Look(look->movementVector * (dt * speedContinuousLook));
}

void PlayerMoveController::RightController_TouchEvent(Vec2 value) {
  if (continuousRightController) return;
  Vec2 delta = value - prevRightTouchPos;
  prevRightTouchPos = value;
  // At the default 3000, a pad change of 0.1 in a 0.02 s frame turns 0.1 * 0.02 * 3000 = 6
  // degrees.
  Look(delta * (platform::GetClock().delta() * speedProgressiveLook));
}

void PlayerMoveController::RightController_TouchStateEvent(bool /*touchPresent*/) {
  // Without this, a new drag's first change would be measured from the old drag's last vector.
  if (!continuousRightController) prevRightTouchPos = {0, 0};
}

void PlayerMoveController::Look(Vec2 turn) {
  Vec3 angles = transform().localEulerAngles();
  transform().SetLocalEulerAngles({angles.x - turn.y, angles.y + turn.x, 0});
}

void PlayerMoveController::Register() {
  platform::types()
      .Add<PlayerMoveController>("PlayerMoveController")
      .Field("leftController", &PlayerMoveController::leftController)
      .Field("rightController", &PlayerMoveController::rightController)
      .Field("speedMovements", &PlayerMoveController::speedMovements)
      .Field("speedContinuousLook", &PlayerMoveController::speedContinuousLook)
      .Field("speedProgressiveLook", &PlayerMoveController::speedProgressiveLook)
      .Field("continuousRightController", &PlayerMoveController::continuousRightController)
      .Field("localEulRot", &PlayerMoveController::localEulRot)
      .Field("prevRightTouchPos", &PlayerMoveController::prevRightTouchPos)
      .Op("ContinuousRightController", &PlayerMoveController::ContinuousRightController);
}
