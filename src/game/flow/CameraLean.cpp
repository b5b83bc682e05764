/*
 * Each frame eases one steering value towards the player's direction and turns it into yaw and
 * roll added to the rest angles. OnStarted must store those angles first, since every frame builds
 * on them and not on the last pose.
 */
#include "game/flow/CameraLean.h"

#include "game/flow/GameController.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "game/menus/PlayerSettings.h"
#include "game/vehicles/Car.h"

#include <algorithm>

namespace Velkaro {

void CameraLean::OnStarted() { rest_ = transform().localEulerAngles(); }

void CameraLean::OnFrame() {
  const GameController* controller = GameController::_instance.get();
  const bool steering = controller && controller->gameStarted && !controller->isGameOver && controller->playerObject &&
                        !ReducedMotionOn();
  // Outside a run, or with reduced motion on, the target is 0 and the view eases back upright.
  const float target = steering ? std::clamp(controller->playerDirection, -1.0f, 1.0f) : 0.0f;
  // At easeRate 4 a 0.05 s frame closes a fifth of the gap. The cap at 1 keeps frames over 0.25 s
  // from overshooting.
  lean_ += (target - lean_) * std::min(1.0f, easeRate * platform::GetClock().delta());
  // A right turn (positive steering) rolls the view to the right, into the turn.
  transform().SetLocalEulerAngles(rest_ + platform::Vec3(0, turnAngle * lean_, -leanAngle * lean_));
}

void CameraLean::Register() {
  platform::types()
      .Add<CameraLean>("CameraLean")
      .Field("leanAngle", &CameraLean::leanAngle)
      .Field("turnAngle", &CameraLean::turnAngle)
      .Field("easeRate", &CameraLean::easeRate);
}

}  // namespace Velkaro
