// Cost of mixing device buffers for a busy scene: how many times faster than real time the mixer
// renders (the audio thread needs well over 1 to leave room for the rest of the machine).
#include <benchmark/benchmark.h>

#include <vector>

#include "engine/audio/ClipLibrary.h"
#include "engine/audio/Mixer.h"

namespace {

using platform::audio::ClipLibrary;
using platform::audio::kMixRate;
using platform::audio::Mixer;

constexpr int kBufferFrames = 1024;

// Music and engine loops plus play-once effects at pitches other than 1, so every voice resamples.
void MixBusyScene(benchmark::State& state) {
  ClipLibrary library;
  library.AddGameSounds();
  Mixer mixer;
  const auto music = mixer.CreateSource();
  mixer.SetClip(music, library.Find("music"));
  mixer.SetLoop(music, true);
  mixer.SetIgnoreListenerVolume(music, true);
  mixer.Play(music);
  const auto sources = static_cast<int>(state.range(0));
  const char* effects[] = {"coin", "crash", "boost", "click"};
  for (int i = 0; i < sources; ++i) {
    const auto source = mixer.CreateSource();
    mixer.SetClip(source, library.Find("engine"));
    mixer.SetLoop(source, true);
    mixer.SetPitch(source, 0.8f + 0.05f * static_cast<float>(i % 8));
    mixer.SetVolume(source, 0.2f);
    mixer.Play(source);
    mixer.PlayOnce(source, library.Find(effects[i % 4]));
  }
  std::vector<float> buffer(2 * kBufferFrames);
  for (auto _ : state) {
    mixer.Mix(buffer.data(), kBufferFrames);
    benchmark::DoNotOptimize(buffer.data());
  }
  state.counters["voices"] = 1 + 2 * sources;
  // Seconds of sound rendered per second of work.
  state.counters["times_realtime"] = benchmark::Counter(
      static_cast<double>(state.iterations()) * kBufferFrames / kMixRate, benchmark::Counter::kIsRate);
}
BENCHMARK(MixBusyScene)->Arg(8)->Arg(32);

}  // namespace

BENCHMARK_MAIN();
