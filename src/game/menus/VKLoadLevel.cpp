/*
 * Runs a scene change or an address opening as timed calls, so that the click sound and the
 * transition have time to play first. A button click or a caller enters through LoadLevel, LoadURL
 * or RestartLevel, and the Execute methods do the actual work. LoadLevel and LoadURL go through
 * CallAfter, while RestartLevel calls its steps directly.
 */
#include "game/menus/VKLoadLevel.h"

#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"
#include "engine/ui/UiButton.h"

#include <algorithm>

namespace Velkaro {

void VKLoadLevel::OnStarted() {
  if (!loadOnClick) return;
  if (auto* button = object().Get<platform::ui::UiButton>()) {
    // The handler is stored in the button, so it holds a handle that tests false once this
    // component is gone.
    platform::Ref<VKLoadLevel> self(this);
    button->clicked.Add([self] { if (self) self->LoadLevel(); });
  }
}

// With a loadDelay of 3 the transition appears at 2 seconds and the scene loads at 3. With 0.5 the
// subtraction gives -0.5, which is raised to 0.
void VKLoadLevel::LoadLevel() {
  // The delay counts scaled time, so at a scale of 0 the calls below would not come due.
  platform::GetClock().SetScale(1);
  PlayClickSound();
  // A delay of 0 or less still waits for the next frame: timed calls never end in their own frame.
  if (transition) CallAfter("ShowTransition", std::max(loadDelay - 1, 0.0f));
  CallAfter("ExecuteLoadLevel", loadDelay);
}

void VKLoadLevel::LoadURL() {
  platform::GetClock().SetScale(1);
  PlayClickSound();
  CallAfter("ExecuteLoadURL", loadDelay);
}

// Ignores loadDelay: the transition is copied and the load requested in the same call.
void VKLoadLevel::RestartLevel() {
  platform::GetClock().SetScale(1);
  PlayClickSound();
  if (transition) ShowTransition();
  ExecuteRestartLevel();
}

void VKLoadLevel::ShowTransition() {
  if (platform::Transform* effect = transition.get()) platform::GetWorld().Copy(effect->object());
}

void VKLoadLevel::ExecuteLoadLevel() { platform::GetScenes().Load(levelName); }

void VKLoadLevel::ExecuteLoadURL() { platform::kits::Kits().device->OpenUrl(urlName); }

void VKLoadLevel::ExecuteRestartLevel() { platform::GetScenes().Load("Loading"); }

void VKLoadLevel::PlayClickSound() {
  platform::SceneObject* holder = soundSource.get();
  if (!holder || !soundLoad) return;
  if (auto* source = holder->Get<platform::audio::SoundSource>()) source->PlayOnce(soundLoad.shared());
}

void VKLoadLevel::Register() {
  platform::types()
      .Add<VKLoadLevel>("VKLoadLevel")
      .Field("loadDelay", &VKLoadLevel::loadDelay)
      .Field("urlName", &VKLoadLevel::urlName)
      .Field("levelName", &VKLoadLevel::levelName)
      .Field("soundLoad", &VKLoadLevel::soundLoad)
      .Field("soundSourceTag", &VKLoadLevel::soundSourceTag)
      .Field("soundSource", &VKLoadLevel::soundSource)
      .Field("loadAnimation", &VKLoadLevel::loadAnimation)
      .Field("transition", &VKLoadLevel::transition)
      .Field("loadOnClick", &VKLoadLevel::loadOnClick)
      .Op("LoadLevel", &VKLoadLevel::LoadLevel)
      .Op("LoadURL", &VKLoadLevel::LoadURL)
      .Op("RestartLevel", &VKLoadLevel::RestartLevel)
      .Op("ShowTransition", &VKLoadLevel::ShowTransition)
      .Op("ExecuteLoadLevel", &VKLoadLevel::ExecuteLoadLevel)
      .Op("ExecuteLoadURL", &VKLoadLevel::ExecuteLoadURL)
      .Op("ExecuteRestartLevel", &VKLoadLevel::ExecuteRestartLevel);
}

}  // namespace Velkaro
