#pragma once
// Music and sound switches. Music is the volume of the "Music" object's own source, which ignores
// the listener; sound is the listener volume, which governs every other source. Both settings are
// shared by every AudioControl, stored as 0 (off) or 1 (on), and applied when a scene starts.
#include "engine/core/Component.h"

#include <string_view>

namespace Velkaro {

class AudioControl : public platform::Component {
public:
  /// Sound setting: 1 on, 0 off.
  static float currentSoundVolume;
  /// Music setting: 1 on, 0 off.
  static float currentMusicVolume;

  void OnCreated() override;

  /// Switches the music on or off, relabels this button and stores the choice.
  void ToggleMusic();
  /// Switches every other sound on or off, relabels this button and stores the choice.
  void ToggleSound();

  static void Register();

private:
  // Flips `volume` between 1 and 0, dims the button image while off and writes the label.
  void Flip(float& volume, std::string_view word);
};

}  // namespace Velkaro
