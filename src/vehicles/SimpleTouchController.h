#pragma once
// A horizontal drag control: while dragged it publishes a movement vector whose x runs from -1 (left)
// to +1 (right), and raises its events.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/ui/UiEvent.h"
#include "platform/ui/UiRect.h"

using TouchDelegate = platform::ui::UiEvent<platform::Vec2>;
using TouchStateDelegate = platform::ui::UiEvent<bool>;

class SimpleTouchController : public platform::Component {
public:
  TouchDelegate TouchEvent;
  TouchStateDelegate TouchStateEvent;
  platform::Ref<platform::ui::UiRect> joystickArea;
  bool touchPresent = false;
  platform::Vec2 movementVector{0, 0};

  void OnCreated() override;
  void OnDestroyed() override;

  void BeginDrag();
  void EndDrag();
  void OnValueChanged(platform::Vec2 value);
  platform::Vec2 GetTouchPosition() const { return movementVector; }

  static void Register();

private:
  int beganId_ = 0, endedId_ = 0, changedId_ = 0;
};
