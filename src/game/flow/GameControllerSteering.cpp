// The player-control side of the controller: steering modes, the control step with its hurdle
// drop, and the ground and camera that travel with the player's car.
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"

#include "game/flow/FlowPrefKeys.h"
#include "game/flow/Placement.h"
#include "game/flow/SceneHelpers.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/Material.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleTouchController.h"

#include <cmath>

namespace Velkaro {

namespace {
// Keys (arrows, A / D) and gamepads (stick, d-pad) steer through this axis.
constexpr const char* kSteeringAxis = "Horizontal";
// Touch deflection beyond which steering counts as hard enough to drop a hurdle.
constexpr float kHardSteer = 0.4f;

// Right wins when both are held.
float HeldSteering(bool right, bool left) {
  if (right) return 1;
  return left ? -1.0f : 0.0f;
}
}  // namespace

void GameController::MoveLeft(bool flag) { turnLeft = flag; }

void GameController::MoveRight(bool flag) { turnRight = flag; }

void GameController::Move() { playerDirection = HeldSteering(turnRight, turnLeft); }

void GameController::SetControls() {
  bool padSet = Required(*this, bool(_simpleTouchController), "_simpleTouchController");
  bool buttonsSet = Required(*this, bool(tapControls), "tapControls");
  if (buttonsSet) tapControls->SetActive(!_touchControl && !_tiltControl);
  if (padSet) _simpleTouchController->object().SetActive(_touchControl && !_tiltControl);
  if (!Required(*this, bool(buttonSprite), "buttonSprite")) return;
  // The toggle switches between pad and buttons, neither of which shows while tilting.
  buttonSprite->object().SetActive(!_tiltControl);
  if (platform::Prefs().GetInt(kTouchControlsKey, 1) == 1) {
    buttonSprite->sprite = sprite2;
  } else if (platform::Prefs().GetInt(kTouchControlsKey, 1) == 0) {
    buttonSprite->sprite = sprite1;
  }
}

// The flag and the stored mode flip each on its own; creation keeps them in step.
void GameController::ToggleControls() {
  _touchControl = !_touchControl;
  platform::Prefs().SetInt(kTouchControlsKey, 1 - platform::Prefs().GetInt(kTouchControlsKey, 1));
  SetControls();
}

void GameController::SetTiltControl(bool on) {
  _tiltControl = on;
  tiltSteering.Recalibrate();
  SetControls();
}

// Keys and gamepads act as the on-screen buttons held, in every steering mode; while they are
// pushed they override the touch pad and the tilt.
void GameController::ControlStep() {
  const platform::InputState& input = platform::GetInput();
  // No reading by the time steering begins (no sensor, or the browser's leave refused): a run with
  // nothing on screen to steer by would be lost, so touch steers this one; the stored choice stays.
  if (_tiltControl && !input.AxisReported(platform::kTiltAxis)) {
    platform::log::Info("steering: no tilt reading from the device; steering by touch in this run");
    SetTiltControl(false);
  }
  const bool keyRight = input.AxisPushed(kSteeringAxis, true);
  const bool keyLeft = input.AxisPushed(kSteeringAxis, false);
  if (keyRight || keyLeft) {
    playerDirection = HeldSteering(turnRight || keyRight, turnLeft || keyLeft);
  } else if (_tiltControl) {
    playerDirection = tiltSteering.Steer(input);
  } else if (!_touchControl) {
    Move();
  } else if (Required(*this, bool(_simpleTouchController), "_simpleTouchController")) {
    playerDirection = _simpleTouchController->movementVector.x;
  }
  playerObject->Rotate(playerDirection);
  DropHurdle();
}

// The countdown starts at 0, so the first hard steer of a run drops a hurdle at once.
void GameController::DropHurdle() {
  if (!_player || !_player->spawnHurdlesForEnemy || !_simpleTouchController) return;
  if (std::abs(_simpleTouchController->movementVector.x) <= kHardSteer) return;
  if (spawnDelayCount > 0) {
    spawnDelayCount -= platform::GetClock().delta();
    return;
  }
  spawnDelayCount = spawnFrequency;
  Spawn(hurdlesTospawn, currentVehicleNumber, spawnObjectDistance);
  ++RunStats::Current().hurdles;
}

void GameController::Spawn(const std::vector<platform::TransformRef>& spawnArray, int spawnIndex,
                           platform::Vec2 spawnGap) {
  bool inRange = spawnIndex >= 0 && size_t(spawnIndex) < spawnArray.size();
  if (!Required(*this, inRange, "hurdlesTospawn (an entry for every car)")) return;
  const platform::Transform* source = spawnArray[size_t(spawnIndex)].get();
  if (!source) return;
  PlaceAround(source->object(), spawnAroundObject.get(), spawnGap);
}

void GameController::OnPhysicsStep() {
  if (!groundObject || !playerObject) return;
  platform::Vec3 p = playerObject->transform().position();
  groundObject->SetPosition(p);
  if (groundMaterial) {
    groundMaterial->SetTextureOffset(platform::render::kMainTextureProperty, platform::Vec2(p.x, p.z) * groundTextureSpeed);
  }
}

void GameController::OnAfterFrame() {
  if (!playerObject || !cameraHolder) return;
  cameraHolder->SetPosition(playerObject->transform().position());
}

}  // namespace Velkaro
