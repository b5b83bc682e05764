#pragma once
// The settings screen: music and sound volumes (a bar to drag or tap and a step down and up), the
// language (each by its own name, stepped through), and switches for vibration, the battery saver,
// reduced motion, the pad's side and the steering (by touch or by tilt, offered where the device has a
// tilt sensor). It is a template copied
// over the screen that opens it (SettingsOpener) and gone when closed; every change is stored at once,
// so it holds over a restart, and applies where the setting is read (PlayerSettings).
#include "engine/core/Component.h"
#include "engine/core/Ref.h"
#include "engine/ui/UiDragArea.h"

#include <string>
#include <string_view>

namespace Velkaro {

class SettingsPanel : public platform::Component {
public:
  float volumeStep = 0.1f;  ///< what a step down or up changes, of a full volume
  platform::Ref<platform::ui::UiDragArea> musicBar;
  platform::Ref<platform::ui::UiDragArea> soundBar;
  platform::ObjectRef returnFocus;  ///< focused again on closing (the opener's button)

  void OnEnabled() override;
  void OnDisabled() override;

  void MusicDown();
  void MusicUp();
  void SoundDown();
  void SoundUp();
  void ToggleVibration();
  void ToggleBatterySaver();
  void ToggleReducedMotion();
  /// Moves the pad to the other side: the run's pad at once when a run is on, else for the next one.
  void TogglePadSide();
  /// The next or the previous of the languages offered, round the end: every text changes at once.
  void NextLanguage();
  void PreviousLanguage();
  /// Switches between steering by touch (the pad or the buttons) and by tilt: the run's steering at once
  /// when a run is on. Choosing tilt asks the browser's leave to read it, inside the tap.
  void ToggleSteering();
  /// Closes the screen; what it opened over takes the focus again.
  void Close();

  static void Register();

private:
  void SetMusic(float volume);
  void SetSound(float volume);
  void FlipSwitch(std::string_view key, int fallback);
  void ChooseLanguage(const std::string& code);
  void Show();

  int musicDrag_ = -1;
  int soundDrag_ = -1;
};

/// Opens the settings screen over its own screen, once at a time.
class SettingsOpener : public platform::Component {
public:
  platform::ObjectRef panel;  ///< the settings screen's template

  void Open();

  static void Register();
};

}  // namespace Velkaro
