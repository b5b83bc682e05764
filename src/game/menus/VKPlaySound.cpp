/*
 * Plays a clip on one of two sources, chosen by whether a tag and a clip are set. Start and click
 * both lead through PlayCurrentSound to PlaySound, which picks the source, sets its pitch and
 * plays the clip once.
 */
#include "game/menus/VKPlaySound.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/ui/UiButton.h"

namespace Velkaro {

void VKPlaySound::OnStarted() {
  if (playOnStart) PlayCurrentSound();
  if (!playOnClick) return;
  if (auto* button = object().Get<platform::ui::UiButton>()) {
    platform::Ref<VKPlaySound> self(this);
    button->clicked.Add([self] { if (self) self->PlayCurrentSound(); });
  }
}

void VKPlaySound::PlayCurrentSound() { PlaySound(sound); }

void VKPlaySound::PlaySound(const platform::audio::ClipAsset& clip) {
  platform::audio::SoundSource* source = nullptr;
  if (!soundSourceTag.empty() && clip) {
    platform::SceneObject* shared = platform::GetWorld().FindByTag(soundSourceTag);
    source = shared ? shared->Get<platform::audio::SoundSource>() : nullptr;
    // A tag that leads to no source ends the call here; the object's own source is not tried
    // instead.
    if (!source) {
      platform::GetWorld().LogOnce(object().path() + ": VKPlaySound finds no sound source tagged \"" + soundSourceTag + "\"");
      return;
    }
  } else {
    source = object().Get<platform::audio::SoundSource>();
    if (!source) return;
  }
  // The default range at a time scale of 0.5 gives a pitch between 0.45 and 0.55, and a scale of 0
  // gives 0.
  source->SetPitch(platform::GetRandom().Range(pitchRange.x, pitchRange.y) * platform::GetClock().scale());
  source->PlayOnce(clip.shared(), 1);
}

void VKPlaySound::Register() {
  platform::types()
      .Add<VKPlaySound>("VKPlaySound")
      .Field("sound", &VKPlaySound::sound)
      .Field("soundSourceTag", &VKPlaySound::soundSourceTag)
      .Field("playOnStart", &VKPlaySound::playOnStart)
      .Field("playOnClick", &VKPlaySound::playOnClick)
      .Field("pitchRange", &VKPlaySound::pitchRange)
      .Op("PlayCurrentSound", &VKPlaySound::PlayCurrentSound);
}

}  // namespace Velkaro
