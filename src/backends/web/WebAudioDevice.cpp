// The sound output in the browser: a Web Audio context whose script node pulls the mixer on the main
// thread. Browsers start a context suspended until the page is touched, so the first touch, click or
// key resumes it; a hidden page suspends it and coming back resumes it.
#include "engine/audio/SpeakerDevice.h"

#include <emscripten.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace platform::audio {
namespace {

constexpr int kBufferFrames = 1024;

// Creates the context and its node; false when the page has no Web Audio (node, old browsers).
EM_JS(bool, StartWebAudio, (int rate, int frames, Mixer* mixer, float* buffer), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return false;
  const context = new Context({sampleRate: rate});
  const node = context.createScriptProcessor(frames, 0, 2);
  node.onaudioprocess = (event) => {
    _velkaro_pull_mixer(mixer, buffer, frames);
    const samples = new Float32Array(HEAPF32.buffer, buffer, frames * 2);
    const left = event.outputBuffer.getChannelData(0);
    const right = event.outputBuffer.getChannelData(1);
    for (let i = 0; i < frames; ++i) {
      left[i] = samples[2 * i];
      right[i] = samples[2 * i + 1];
    }
  };
  node.connect(context.destination);
  const resume = () => { if (context.state !== "running") context.resume(); };
  for (const type of ["touchend", "mouseup", "keydown"]) document.addEventListener(type, resume, true);
  // A running context keeps playing behind another tab or app: a hidden page is silent until it is back.
  document.addEventListener("visibilitychange", () => {
    if (document.visibilityState === "hidden") {
      context.suspend();
    } else {
      resume();  // stays suspended where the page has never been touched, as before
    }
  });
  Module["velkaroAudio"] = {context, node};
  return true;
});

EM_JS(void, StopWebAudio, (), {
  const audio = Module["velkaroAudio"];
  if (!audio) return;
  audio.node.disconnect();
  audio.context.close();
  delete Module["velkaroAudio"];
});

class WebAudioDevice final : public AudioDevice {
public:
  ~WebAudioDevice() override { StopWebAudio(); }
  std::string Describe() const override { return "Web Audio"; }
  bool IsSilent() const override { return false; }
  std::vector<float> buffer = std::vector<float>(kBufferFrames * 2);
};

}  // namespace

extern "C" EMSCRIPTEN_KEEPALIVE void velkaro_pull_mixer(Mixer* mixer, float* buffer, int frames) {
  mixer->Mix(buffer, frames);
}

std::unique_ptr<AudioDevice> OpenSpeakerDevice(Mixer& mixer, std::string& error) {
  auto device = std::make_unique<WebAudioDevice>();
  if (!StartWebAudio(kMixRate, kBufferFrames, &mixer, device->buffer.data())) {
    error = "the page has no Web Audio";
    return nullptr;
  }
  return device;
}

}  // namespace platform::audio
