// The privacy options panel over the title screen, a frame of the headless game each iteration: with
// the built-in policy text, and with the largest text the panel accepts from a download (a mebibyte of
// words, cut to what the panel shows). The goal is under 2 ms a frame with the largest text.
#include "soak/HeadlessGame.h"

#include "app/Program.h"
#include "engine/base/Log.h"
#include "engine/core/SceneObject.h"
#include "engine/ui/UiText.h"
#include "game/services/PolicyText.h"
#include "engine/time/Clock.h"

#include <benchmark/benchmark.h>

#include <string>

namespace {

std::string LargestShownPolicy() {
  std::string words;
  while (words.size() < (size_t(1) << 20)) words += "We keep your choices on this device only. ";
  return ShownPolicy(words);
}

void PanelFrame(benchmark::State& state, bool largestText) {
  platform::log::SetConsole(false);
  velkaro_soak::HeadlessGame game(1);
  platform::Engine& engine = game.engine();
  if (!engine.scenes().LoadNow("Launch")) return state.SkipWithError("the Launch scene does not load");
  engine.RunFrames(2, platform::kHeadlessFrameSeconds);
  platform::SceneObject* panel = engine.world().FindPath("PrivacyOptions/Panel");
  platform::SceneObject* body = engine.world().FindPath("PrivacyOptions/Panel/Base/Body");
  if (!panel || !body || !body->Get<platform::ui::UiText>()) return state.SkipWithError("no privacy options panel");
  panel->SetActive(true);
  if (largestText) body->Get<platform::ui::UiText>()->text = LargestShownPolicy();
  engine.RunFrames(2, platform::kHeadlessFrameSeconds);
  for (auto _ : state) engine.RunFrame(platform::kHeadlessFrameSeconds);
}

BENCHMARK_CAPTURE(PanelFrame, BuiltInText, false)->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(PanelFrame, LargestText, true)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
