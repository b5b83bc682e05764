#pragma once
// Music and sound switches. Music is the volume of the "Music" object's own source, which ignores
// the listener; sound is the listener volume, which governs every other source. Both settings are
// shared by every AudioControl, stored from 0 (off) to 1 (full; the settings screen's sliders set the
// steps between), and applied when a scene starts. A switch reads ON for any volume above 0.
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

  /// Sets, applies and stores the music volume (kept in 0..1) and relabels every switch.
  static void SetMusicVolume(float volume);
  /// Sets, applies and stores the sound volume (kept in 0..1) and relabels every switch.
  static void SetSoundVolume(float volume);

  static void Register();

private:
  // Flips `volume` between 1 and 0, then shows it.
  void Flip(float& volume);
  // Dims the button image while its volume is off and writes the label.
  void ShowState();
  static void ShowEverySwitch();
};

}  // namespace Velkaro
