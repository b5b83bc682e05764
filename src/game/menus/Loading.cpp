#include "game/menus/Loading.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/kits/Kits.h"

// The engine keeps assets in a shared cache that has no eviction, so the screen has nothing to unload.
void Loading::OnStarted() {
  platform::kits::Kits().social->Initialize();
  StartRoutine(LevelCoroutine("GamePlay"));
}

platform::Routine Loading::LevelCoroutine(std::string levelName) {
  std::shared_ptr<platform::SceneLoad> load = platform::GetScenes().LoadInBackground(levelName);
  load->allowActivation = true;
  while (!load->done) {
    if (platform::ui::UiImage* filler = LoadingFiller.get()) {
      filler->SetFillAmount(filler->fillAmount() + platform::GetClock().delta() * time);
      if (filler->fillAmount() >= 1) filler->object().SetActive(false);
    }
    co_await platform::NextFrame();
  }
}

void Loading::Register() {
  platform::types()
      .Add<Loading>("Loading")
      .Field("LoadingFiller", &Loading::LoadingFiller)
      .Field("time", &Loading::time)
      .Op("LevelCoroutine", &Loading::LevelCoroutine);
}
