#pragma once
// A horizontal drag control: while dragged it publishes a movement vector whose x runs from -1 (left)
// to +1 (right), and raises its events. A drag area on the same object feeds it.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiEvent.h"
#include "engine/ui/UiRect.h"

#include <functional>

/// Handler of the movement vector raised on each value change of a drag.
using TouchDelegate = std::function<void(platform::Vec2 value)>;
/// Handler of the start (true) and end (false) of a drag.
using TouchStateDelegate = std::function<void(bool touchPresent)>;

class SimpleTouchController : public platform::Component {
public:
  /// Raised with the new movement vector on every value change during a drag.
  platform::ui::UiEvent<platform::Vec2> TouchEvent;
  /// Raised when a drag starts (true) or ends (false).
  platform::ui::UiEvent<bool> TouchStateEvent;
  /// The dragged knob; put back to (0, 0) when a drag ends.
  platform::Ref<platform::ui::UiRect> joystickArea;
  /// A drag is in progress.
  bool touchPresent = false;
  /// The output: x from -1 to +1 for positions across the pad, y always 0.
  platform::Vec2 movementVector{0, 0};

  /// Listens to the drag area on the same object, if any.
  void OnCreated() override;
  void OnDestroyed() override;

  /// A drag starts.
  void BeginDrag();
  /// The drag ends: the output returns to (0, 0) without a TouchEvent.
  void EndDrag();
  /// The pad's normalised position (each axis 0 to 1) changed; ignored outside a drag.
  void OnValueChanged(platform::Vec2 value);
  /// The current movement vector.
  platform::Vec2 GetTouchPosition() const { return movementVector; }

  static void Register();

private:
  int beganId_ = 0, endedId_ = 0, changedId_ = 0;
};
