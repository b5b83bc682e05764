#pragma once
// Moves and turns its object from two touch pads: a movement pad and a look pad. The look pad turns
// continuously by its deflection, or progressively by how far it moved since the last change.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/physics/Collider.h"

class SimpleTouchController;

class PlayerMoveController : public platform::Component {
public:
  /// Movement pad.
  platform::Ref<SimpleTouchController> leftController;
  /// Look pad.
  platform::Ref<SimpleTouchController> rightController;
  /// Movement at full deflection, units per second.
  float speedMovements = 5;
  /// Turn rate at full deflection in continuous look mode, degrees per second.
  float speedContinuousLook = 100;
  /// Turn per unit of pad change, times the frame time, in progressive look mode.
  float speedProgressiveLook = 3000;
  /// Look mode: true continuous, false progressive.
  bool continuousRightController = true;
  /// The physics body on the same object, found when created.
  platform::Ref<platform::PhysicsBody> _rigidbody;
  platform::Vec3 localEulRot{0, 0, 0};
  /// The last look-pad vector seen in progressive mode.
  platform::Vec2 prevRightTouchPos{0, 0};

  void OnCreated() override;
  void OnDestroyed() override;
  void OnFrame() override;

  /// Sets the look mode (true continuous, false progressive).
  void ContinuousRightController(bool value) { continuousRightController = value; }
  /// Look pad moved: progressive mode turns by the change since the last vector.
  void RightController_TouchEvent(platform::Vec2 value);
  /// Look pad drag started or ended: progressive mode measures again from (0, 0).
  void RightController_TouchStateEvent(bool touchPresent);

  static void Register();

private:
  /// Pitches up by `turn.y` and yaws by `turn.x` degrees; the roll goes to 0.
  void Look(platform::Vec2 turn);

  int touchId_ = 0, stateId_ = 0;
};
