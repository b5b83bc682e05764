#pragma once
// The pause menu's way back to full screen: its button shows only while the device could go back to
// it (a browser that offers full screen, after the player left it), and a click asks for it. A desktop
// window never shows it; F11 switches there.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"

namespace Velkaro {

class FullScreenButton : public platform::Component {
public:
  /// The object shown or hidden: the button itself, a child of this object.
  platform::ObjectRef button;

  void OnFrame() override;
  void Enter();

  static void Register();
};

}  // namespace Velkaro
