// The interface's drawing on the headless game: the main menu and the shop as a frame lays them out and
// gathers their texts, in English, in German and in the pseudo-language (every text 40% longer, so most
// of them fitted smaller), with the fits kept between frames as a running game keeps them, and with
// every text's fit made anew each frame (a HUD whose numbers all change at once). Compare the
// languages' times with English's from the same run: the goal is that no language costs more than
// English does beyond the time of its longer texts.
#include "soak/HeadlessGame.h"

#include "engine/base/Log.h"
#include "engine/core/World.h"
#include "engine/data/Texts.h"
#include "engine/render/ScreenLayer.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiSystem.h"
#include "engine/ui/UiText.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

void DrawInterface(benchmark::State& state, const char* scene, const char* language, bool refit) {
  platform::log::SetConsole(false);
  velkaro_soak::HeadlessGame game(1);
  platform::GetTexts().SetLanguage(language);
  platform::Engine& engine = game.engine();
  if (!engine.scenes().LoadNow(scene)) return state.SkipWithError("the scene does not load");
  engine.RunFrames(60, platform::kHeadlessFrameSeconds);
  platform::ui::UiSystem& ui = game.presenter().ui();
  std::vector<platform::ui::UiText*> texts = engine.world().FindAll<platform::ui::UiText>();
  platform::render::ScreenLayer screen;
  for (auto _ : state) {
    if (refit) {
      for (platform::ui::UiText* text : texts) text->wrapped = {};
    }
    ui.DrawOn(screen);
    screen.Clear();
  }
  state.counters["texts"] = double(texts.size());
}

BENCHMARK_CAPTURE(DrawInterface, MenuEnglish, "StartMenu", "en", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, MenuGerman, "StartMenu", "de", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, MenuPseudo, "StartMenu", "pseudo", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopEnglish, "GamePlay", "en", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopGerman, "GamePlay", "de", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopPseudo, "GamePlay", "pseudo", false)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopEnglishRefit, "GamePlay", "en", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopGermanRefit, "GamePlay", "de", true)->Unit(benchmark::kMicrosecond);
BENCHMARK_CAPTURE(DrawInterface, ShopPseudoRefit, "GamePlay", "pseudo", true)->Unit(benchmark::kMicrosecond);

}  // namespace

BENCHMARK_MAIN();
