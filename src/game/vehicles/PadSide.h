#pragma once
// Which side of the screen the touch pad sits on, a player's setting kept in the preferences: bottom
// right as laid out, or mirrored to the bottom left for a left hand. Only where the pad sits changes;
// a drag steers as before.
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiText.h"

#include <string>

class PadSide : public platform::Component {
public:
  platform::ObjectRef pad;                    ///< the pad, laid out on the right
  platform::Ref<platform::ui::UiText> label;  ///< names the side in use
  std::string rightTextKey = "pause.padRight";  ///< text keys of the label for each side
  std::string leftTextKey = "pause.padLeft";

  void OnStarted() override;
  /// Moves the pad to the other side and stores the choice.
  void Toggle();

  static void Register();

private:
  void Apply(bool left);

  bool mirrored_ = false;
};
