/*
 * Holds the two volumes in static members and pushes each change through one path: clamp, apply to
 * the audio system, store, relabel the switches. The toggles only pick 0 or 1 and hand it to the
 * setters, which other screens can call with values between. OnCreated goes the other way, from
 * the store to the audio system and this switch's label.
 */
#include "game/menus/AudioControl.h"

#include "engine/audio/SoundSource.h"
#include "engine/base/Log.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/menus/MenuPrefKeys.h"

#include <algorithm>
#include <cstdio>
#include <set>
#include <string>

namespace Velkaro {
namespace {

// The kept music object was tagged first, so a later copy that removes itself is never the one found.
platform::audio::SoundSource* MusicSource() {
  platform::SceneObject* music = platform::GetWorld().FindByTag("Music");
  return music ? music->Get<platform::audio::SoundSource>() : nullptr;
}

// A stored volume from 0 to 1; anything else (a hand-edited store) is said once and read as `fallback`,
// so that the switch's first press does what its label says.
float StoredVolume(std::string_view key, float fallback) {
  const float stored = platform::Prefs().GetFloat(key, fallback);
  // Both comparisons are false for NaN, so that falls through to the warning as well.
  if (stored >= 0 && stored <= 1) return stored;
  static std::set<std::string, std::less<>> said;  // every switch reads both keys
  // The insertion succeeds only for a key not yet in the set, so later reads of the same bad value
  // return the fallback silently.
  if (!said.emplace(key).second) return fallback;
  char text[96];
  std::snprintf(text, sizeof text, "` holds %g, not a volume from 0 to 1: the game uses %g", stored, fallback);
  platform::log::Warn("preference `" + std::string(key) + text);
  return fallback;
}

std::string Label(std::string_view word, float volume) {
  return std::string(word) + (volume > 0 ? ":ON" : ":OFF");
}

}  // namespace

// These outlive a scene and serve as the fallback in OnCreated, so a missing or bad stored value
// leaves the present volume as it is.
float AudioControl::currentSoundVolume = 1;
float AudioControl::currentMusicVolume = 1;

void AudioControl::OnCreated() {
  platform::audio::SoundSource* music = MusicSource();
  // Without this the listener volume would scale the music too, and switching the sound off would
  // silence both.
  if (music) music->SetIgnoreListenerVolume(true);
  currentMusicVolume = StoredVolume(kMusicVolumeKey, currentMusicVolume);
  if (music) music->SetVolume(currentMusicVolume);
  currentSoundVolume = StoredVolume(kSoundVolumeKey, currentSoundVolume);
  platform::audio::SetListenerVolume(currentSoundVolume);
  ShowState();
}

// The level before switching off is not remembered: from 0.35 one press gives 0 and the next gives
// 1.
void AudioControl::ToggleMusic() { SetMusicVolume(currentMusicVolume > 0 ? 0.0f : 1.0f); }

void AudioControl::ToggleSound() { SetSoundVolume(currentSoundVolume > 0 ? 0.0f : 1.0f); }

void AudioControl::SetMusicVolume(float volume) {
  currentMusicVolume = std::clamp(volume, 0.0f, 1.0f);
  // The source is looked up on each call; without one the setting is still stored and shown, and a
  // later OnCreated applies it.
  if (platform::audio::SoundSource* music = MusicSource()) music->SetVolume(currentMusicVolume);
  platform::Prefs().SetFloat(kMusicVolumeKey, currentMusicVolume);
  ShowEverySwitch();
}

void AudioControl::SetSoundVolume(float volume) {
  currentSoundVolume = std::clamp(volume, 0.0f, 1.0f);
  platform::audio::SetListenerVolume(currentSoundVolume);
  platform::Prefs().SetFloat(kSoundVolumeKey, currentSoundVolume);
  ShowEverySwitch();
}

void AudioControl::ShowEverySwitch() {
  for (AudioControl* control : platform::GetWorld().FindAll<AudioControl>()) control->ShowState();
}

// The word in the label decides which setting this switch shows, so the text written back must
// keep that word: "MUSIC:OFF" is still found as MUSIC next time. A label with neither word leaves
// text and image untouched.
void AudioControl::ShowState() {
  platform::SceneObject* label = object().FindChild("Text");
  auto* text = label ? label->Get<platform::ui::UiText>() : nullptr;
  if (!text) return;
  float volume = 0;
  if (text->text.find("MUSIC") != std::string::npos) {
    volume = currentMusicVolume;
    text->text = Label("MUSIC", volume);
  } else if (text->text.find("SOUND") != std::string::npos) {
    volume = currentSoundVolume;
    text->text = Label("SOUND", volume);
  } else {
    return;
  }
  if (auto* image = object().Get<platform::ui::UiImage>()) {
    const platform::Color base = image->materialColor;
    // Only the alpha tells on from off; red, green and blue are taken from the material colour
    // each time, so repeated calls do not add up.
    image->color = {base.r, base.g, base.b, volume > 0 ? 1.0f : 0.5f};
  }
}

void AudioControl::Register() {
  platform::types()
      .Add<AudioControl>("AudioControl")
      .Op("ToggleMusic", &AudioControl::ToggleMusic)
      .Op("ToggleSound", &AudioControl::ToggleSound);
}

}  // namespace Velkaro
