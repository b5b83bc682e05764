// The interface's text work in one frame, with the shipped fonts: a screen of labels built into the
// screen layer (one label changing every frame, as the score does), a paragraph wrapped into a panel
// (the same one again, and a new one each time), and a font's first layout of a screenful of new
// characters, its atlas drawn. Compare builds by running their programs one after the other on the same
// machine; the labels are what every frame pays.
#include <benchmark/benchmark.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/render/Font.h"
#include "engine/render/ScreenLayer.h"
#include "engine/ui/UiDraw.h"

namespace {

using namespace platform::render;

const std::filesystem::path kFonts = std::filesystem::path(VELKARO_ASSETS_DIR) / "fonts";

const std::vector<std::string> kLabels = {
    "PLAY",  "SHOP",         "SETTINGS", "Coins",     "Best score", "Music",   "Sound",      "Privacy options",
    "BUY",   "SELECT",       "Speed",    "Armor",     "Boost",      "Handling", "GAME OVER", "Tap to continue",
    "Score", "Distance 1200 m", "x2",    "Loading...", "Back",      "Watch a video for 50 coins",
};

void ScreenOfLabels(benchmark::State& state) {
  platform::log::SetConsole(false);
  const FontRef regular = Font::Load(kFonts / "DejaVuSans.ttf"), bold = Font::Load(kFonts / "DejaVuSans-Bold.ttf");
  if (!regular || !bold) return state.SkipWithError("no shipped fonts");
  ScreenLayer layer;
  int score = 0;
  for (auto _ : state) {
    float y = 0;
    for (size_t i = 0; i < kLabels.size(); ++i, y += 30) {
      layer.AddText({.text = kLabels[i], .font = i % 3 ? regular : bold, .size = 24, .box = {0, y, 400, 30}});
    }
    layer.AddText({.text = "SCORE " + std::to_string(score++), .font = bold, .size = 40, .box = {0, 0, 400, 50}});
    benchmark::DoNotOptimize(layer.Build());
    layer.Clear();
  }
}
BENCHMARK(ScreenOfLabels)->Unit(benchmark::kMicrosecond);

void WrapParagraph(benchmark::State& state) {
  platform::log::SetConsole(false);
  const FontRef regular = Font::Load(kFonts / "DejaVuSans.ttf");
  if (!regular) return state.SkipWithError("no shipped font");
  std::string paragraph;
  for (int i = 0; i < 20; ++i) paragraph += "We keep your choices on this device only and send nothing without consent. ";
  for (auto _ : state) benchmark::DoNotOptimize(platform::ui::WrapText(paragraph, *regular, 22, 600));
}
BENCHMARK(WrapParagraph)->Unit(benchmark::kMicrosecond);

void WrapNewParagraph(benchmark::State& state) {
  platform::log::SetConsole(false);
  const FontRef regular = Font::Load(kFonts / "DejaVuSans.ttf");
  if (!regular) return state.SkipWithError("no shipped font");
  int count = 0;
  for (auto _ : state) {
    state.PauseTiming();
    std::string paragraph;
    for (int i = 0; i < 20; ++i, ++count)
      paragraph += "We keep your " + std::to_string(count) + " choices on this device only and send nothing. ";
    state.ResumeTiming();
    benchmark::DoNotOptimize(platform::ui::WrapText(paragraph, *regular, 22, 600));
  }
}
BENCHMARK(WrapNewParagraph)->Unit(benchmark::kMicrosecond);

void FirstLayout(benchmark::State& state) {
  platform::log::SetConsole(false);
  std::string screenful;
  for (const std::string& label : kLabels) screenful += label + "\n";
  for (auto _ : state) {
    const FontRef font = Font::Load(kFonts / "DejaVuSans.ttf");
    if (!font) return state.SkipWithError("no shipped font");
    benchmark::DoNotOptimize(font->Layout(screenful, 24));
    benchmark::DoNotOptimize(font->Atlas()->Pixels());
  }
}
BENCHMARK(FirstLayout)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
