/*
 * Runs the settings screen. A press or drag changes one setting, through AudioControl, the
 * preference store, the language service or the running game, and then Show redraws the rows from
 * the current settings. The panel keeps no copy of a setting, so a change that skips Show leaves
 * old words on the screen. The drag listeners live from OnEnabled to OnDisabled. SettingsOpener
 * creates the screen as a copy of a source object and tells it where the focus goes on closing.
 */
#include "game/menus/SettingsPanel.h"

#include "app/Language.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Texts.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiFocus.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/flow/FlowPrefKeys.h"
#include "game/flow/GameController.h"
#include "game/menus/AudioControl.h"
#include "game/menus/MenuPrefKeys.h"
#include "game/vehicles/PadSide.h"
#include "game/vehicles/VehiclePrefKeys.h"

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace Velkaro {
namespace {

// A missing row, label or text component is passed over, so a layout may leave a row out.
void SetText(platform::SceneObject* row, platform::LocalText text) {
  platform::SceneObject* label = row ? row->FindChild("Text") : nullptr;
  if (auto* t = label ? label->Get<platform::ui::UiText>() : nullptr) t->SetLocalText(std::move(text));
}

platform::LocalText OnOff(const char* key, bool on) {
  // The state goes in as a text key of its own, not as a finished word, so it can follow the
  // language like the rest of the line.
  return platform::LocalText::Key(key).WithText("state", on ? "settings.on" : "settings.off");
}

// A bar shows its volume as its fill and in words.
void ShowVolume(platform::ui::UiDragArea* bar, const char* key, float volume) {
  if (!bar) return;
  platform::SceneObject* fill = bar->object().FindChild("Fill");
  if (auto* image = fill ? fill->Get<platform::ui::UiImage>() : nullptr) image->SetFillAmount(volume);
  // Rounded rather than cut, because a float volume times 100 can land just below the whole
  // percentage.
  SetText(&bar->object(), platform::LocalText::Key(key).WithInteger("percent", std::lround(volume * 100)));
}

// The language `step` places from the current one among those offered, round the end.
std::string LanguageAfter(int step) {
  const platform::Texts& texts = platform::GetTexts();
  const std::vector<std::string> codes = texts.Languages();
  // Returning early also keeps the remainder below from dividing by zero.
  if (codes.empty()) return texts.language();
  const auto current = std::find(codes.begin(), codes.end(), texts.language());
  // From a language not offered in the list (the pseudo-language) the first step lands on an end.
  const int at = current == codes.end() ? (step > 0 ? -1 : 0) : int(current - codes.begin());
  const int count = int(codes.size());
  // In C++ the remainder keeps the sign of a negative number, hence the added count. With 3
  // languages, a step of -1 from index 0 gives -1, then 2, the last one. From an unlisted
  // language, a step of 1 starts at -1 and lands on 0, while a step of -1 starts at 0 and lands on
  // 2.
  return codes[size_t(((at + step) % count + count) % count)];
}

bool TiltChosen() { return platform::Prefs().GetInt(kTiltSteeringKey, 0) == 1; }

// A device without the sensor is not offered tilt, but a stored choice of it can always be taken back.
bool SteeringOffered() {
  const platform::kits::DeviceServices* device = platform::kits::Kits().device;
  return TiltChosen() || (device && device->HasTiltSensor());
}

// Steps land on whole steps, so ten presses from anywhere reach the end.
float Stepped(float volume, float step, int direction) {
  // A step of 0 would divide by zero below and a negative one would reverse the buttons, so the
  // volume stays as it is.
  if (step <= 0) return volume;
  // With a step of 0.1, going up from 0.32 rounds 4.2 to 4 and gives 0.4; going down rounds 2.2 to
  // 2 and gives 0.2. Past either end the clamp holds the result at 0 or 1.
  return std::clamp(std::round(volume / step + float(direction)) * step, 0.0f, 1.0f);
}

// A drag lands on twentieths, so the bar's words read round numbers.
float DraggedVolume(platform::Vec2 at) { return std::round(std::clamp(at.x, 0.0f, 1.0f) * 20) / 20; }

}  // namespace

// On enabling rather than at the first step: opened over the pause, the screen works while the game's
// time stands still.
void SettingsPanel::OnEnabled() {
  if (platform::ui::UiDragArea* bar = musicBar.get()) {
    // The returned handle is kept because OnDisabled needs it to remove this listener again.
    musicDrag_ = bar->valueChanged.Add([this](platform::Vec2 at) { SetMusic(DraggedVolume(at)); });
  }
  if (platform::ui::UiDragArea* bar = soundBar.get()) {
    soundDrag_ = bar->valueChanged.Add([this](platform::Vec2 at) { SetSound(DraggedVolume(at)); });
  }
  // The settings may have changed while the screen was disabled, so the rows are redrawn on each
  // enabling.
  Show();
}

// The listeners capture a bare `this`, so they must not stay on a bar while the panel goes away.
// Removing them also keeps a second enabling from adding a second listener that would handle each
// drag twice.
void SettingsPanel::OnDisabled() {
  if (platform::ui::UiDragArea* bar = musicBar.get()) bar->valueChanged.Remove(musicDrag_);
  if (platform::ui::UiDragArea* bar = soundBar.get()) bar->valueChanged.Remove(soundDrag_);
}

// The presses start from the shared volume and not from the bar's fill, so they carry on from
// wherever a drag or a switch left it.
void SettingsPanel::MusicDown() { SetMusic(Stepped(AudioControl::currentMusicVolume, volumeStep, -1)); }
void SettingsPanel::MusicUp() { SetMusic(Stepped(AudioControl::currentMusicVolume, volumeStep, 1)); }
void SettingsPanel::SoundDown() { SetSound(Stepped(AudioControl::currentSoundVolume, volumeStep, -1)); }
void SettingsPanel::SoundUp() { SetSound(Stepped(AudioControl::currentSoundVolume, volumeStep, 1)); }

void SettingsPanel::SetMusic(float volume) {
  // This already clamps, applies and stores the volume and relabels the switches; only this
  // panel's own rows remain to be redrawn.
  AudioControl::SetMusicVolume(volume);
  Show();
}

void SettingsPanel::SetSound(float volume) {
  AudioControl::SetSoundVolume(volume);
  Show();
}

// The second argument is the value a missing entry stands for. It must match the default used in
// Show and in the settings' readers, or the first press would seem to do nothing: with no entry,
// vibration reads as 1 and the press stores 0.
void SettingsPanel::ToggleVibration() { FlipSwitch(kVibrationKey, 1); }
void SettingsPanel::ToggleBatterySaver() { FlipSwitch(kBatterySaverKey, 0); }
void SettingsPanel::ToggleReducedMotion() { FlipSwitch(kReducedMotionKey, 0); }

void SettingsPanel::TogglePadSide() {
  // If the world holds a PadSide, the change goes through it; otherwise only the stored choice is
  // flipped.
  if (PadSide* run = platform::GetWorld().FindFirst<PadSide>()) {
    run->Toggle();
  } else {
    platform::Prefs().SetInt(kPadOnLeftKey, platform::Prefs().GetInt(kPadOnLeftKey, 0) == 1 ? 0 : 1);
  }
  Show();
}

void SettingsPanel::NextLanguage() { ChooseLanguage(LanguageAfter(1)); }
void SettingsPanel::PreviousLanguage() { ChooseLanguage(LanguageAfter(-1)); }

// Every text on show follows at once, this screen's too; its own name is not a text by key.
void SettingsPanel::ChooseLanguage(const std::string& code) {
  platform::app::ChangeLanguage(code);
  Show();
}

void SettingsPanel::ToggleSteering() {
  const bool tilt = !TiltChosen();
  platform::Prefs().SetInt(kTiltSteeringKey, tilt ? 1 : 0);
  // The device is asked only when tilt is being switched on; going back to touch needs nothing
  // from it.
  if (platform::kits::DeviceServices* device = platform::kits::Kits().device; tilt && device) device->AskForTilt();
  // A game in progress is told directly, so the new steering does not have to wait for the next
  // one; with no controller the stored choice is all that changes.
  if (GameController* run = GameController::_instance.get()) run->SetTiltControl(tilt);
  Show();
}

void SettingsPanel::Close() {
  // The focus moves first, because returnFocus belongs to the component whose object is destroyed
  // on the next line.
  if (platform::ui::UiFocus* focus = platform::ui::UiFocus::Current()) focus->Select(returnFocus);
  platform::GetWorld().Destroy(object());
}

void SettingsPanel::FlipSwitch(std::string_view key, int fallback) {
  // A stored value other than 1 counts as off, so flipping a stray 2 stores 1.
  platform::Prefs().SetInt(key, platform::Prefs().GetInt(key, fallback) == 1 ? 0 : 1);
  Show();
}

// The bars come from their own references and are updated even without a "Base" child. The other
// rows are found by name under it, so renaming one in the scene stops its text from being updated.
void SettingsPanel::Show() {
  ShowVolume(musicBar.get(), "settings.music", AudioControl::currentMusicVolume);
  ShowVolume(soundBar.get(), "settings.sound", AudioControl::currentSoundVolume);
  platform::SceneObject* base = object().FindChild("Base");
  if (!base) return;
  const platform::PreferenceStore& prefs = platform::Prefs();
  SetText(base->FindChild("Vibration"), OnOff("settings.vibration", prefs.GetInt(kVibrationKey, 1) == 1));
  SetText(base->FindChild("BatterySaver"), OnOff("settings.batterySaver", prefs.GetInt(kBatterySaverKey, 0) == 1));
  SetText(base->FindChild("ReducedMotion"), OnOff("settings.reducedMotion", prefs.GetInt(kReducedMotionKey, 0) == 1));
  SetText(base->FindChild("PadSide"), platform::LocalText::Key(prefs.GetInt(kPadOnLeftKey, 0) == 1 ? "pause.padLeft" : "pause.padRight"));
  const platform::Texts& texts = platform::GetTexts();
  SetText(base->FindChild("Language"),
          platform::LocalText::Key("settings.language").With("name", texts.LanguageName(texts.language())));
  if (platform::SceneObject* steering = base->FindChild("Steering")) {
    // Decided anew on each call: on a device without the sensor, the row disappears as soon as a
    // stored choice of tilt has been taken back.
    steering->SetActive(SteeringOffered());
    SetText(steering, platform::LocalText::Key(TiltChosen() ? "settings.steeringTilt" : "settings.steeringTouch"));
  }
}

// The two drag handles are left out of the fields, since they mean something only between one
// OnEnabled and the next OnDisabled.
void SettingsPanel::Register() {
  platform::types()
      .Add<SettingsPanel>("SettingsPanel")
      .Field("volumeStep", &SettingsPanel::volumeStep)
      .Field("musicBar", &SettingsPanel::musicBar)
      .Field("soundBar", &SettingsPanel::soundBar)
      .Field("returnFocus", &SettingsPanel::returnFocus)
      .Op("MusicDown", &SettingsPanel::MusicDown)
      .Op("MusicUp", &SettingsPanel::MusicUp)
      .Op("SoundDown", &SettingsPanel::SoundDown)
      .Op("SoundUp", &SettingsPanel::SoundUp)
      .Op("ToggleVibration", &SettingsPanel::ToggleVibration)
      .Op("ToggleBatterySaver", &SettingsPanel::ToggleBatterySaver)
      .Op("ToggleReducedMotion", &SettingsPanel::ToggleReducedMotion)
      .Op("TogglePadSide", &SettingsPanel::TogglePadSide)
      .Op("NextLanguage", &SettingsPanel::NextLanguage)
      .Op("PreviousLanguage", &SettingsPanel::PreviousLanguage)
      .Op("ToggleSteering", &SettingsPanel::ToggleSteering)
      .Op("Close", &SettingsPanel::Close);
}

void SettingsOpener::Open() {
  // While a settings panel is found in the world, another press does nothing, so screens do not
  // stack up.
  if (platform::GetWorld().FindFirst<SettingsPanel>()) return;
  platform::SceneObject* source = panel.get();
  if (!source) return;
  // Close destroys the screen it belongs to, so a copy is opened and the source stays for the next
  // time.
  platform::SceneObject& copy = platform::GetWorld().Copy(*source);
  copy.SetName("SettingsScreen");  // one at a time, so scripts and tests reach it by a plain name
  // The opener's own object is handed over, so closing the screen puts the focus back on what
  // opened it.
  if (auto* settings = copy.Get<SettingsPanel>()) settings->returnFocus = platform::ObjectRef(&object());
}

void SettingsOpener::Register() {
  platform::types().Add<SettingsOpener>("SettingsOpener").Field("panel", &SettingsOpener::panel).Op("Open", &SettingsOpener::Open);
}

}  // namespace Velkaro
