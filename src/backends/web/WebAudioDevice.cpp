// The sound output in the browser: a Web Audio context fed by the mixer, which runs on the main thread.
// Where the browser has audio worklets, a worklet node plays blocks the page mixes ahead: it asks for one
// more as it finishes each, so a few blocks are always queued against a busy frame. Elsewhere a script
// node pulls the mixer in its callback. Browsers start a context suspended until the page is touched,
// so the first touch, click or key resumes it; a hidden page suspends it and coming back resumes it.
// Module.velkaroAudio says which path plays ("worklet" or "script") and how often the worklet ran dry.
#include "engine/audio/SpeakerDevice.h"

#include <emscripten.h>

#include <vector>

#include "engine/audio/Mixer.h"

namespace platform::audio {
namespace {

constexpr int kBufferFrames = 1024;
// Blocks queued in the worklet: three are 70 ms of sound, more than a slow phone's longest frame.
constexpr int kQueuedBlocks = 3;

// Creates the context and its node; false when the page has no Web Audio (node, old browsers).
EM_JS(bool, StartWebAudio, (int rate, int frames, int queued, Mixer* mixer, float* buffer), {
  const Context = globalThis.AudioContext || globalThis.webkitAudioContext;
  if (!Context) return false;
  const context = new Context({sampleRate: rate});
  const audio = {context, node: null, path: "starting", underruns: 0};
  Module["velkaroAudio"] = audio;
  const mixed = () => {
    _velkaro_pull_mixer(mixer, buffer, frames);
    return new Float32Array(HEAPF32.buffer, buffer, frames * 2);
  };
  const playThrough = (node, path) => {
    node.connect(context.destination);
    audio.node = node;
    audio.path = path;
  };
  const scriptNode = () => {
    const node = context.createScriptProcessor(frames, 0, 2);
    node.onaudioprocess = (event) => {
      const samples = mixed();
      const left = event.outputBuffer.getChannelData(0);
      const right = event.outputBuffer.getChannelData(1);
      for (let i = 0; i < frames; ++i) {
        left[i] = samples[2 * i];
        right[i] = samples[2 * i + 1];
      }
    };
    playThrough(node, "script");
  };
  // The processor keeps interleaved blocks in arrival order and plays them through; a block played
  // out asks for the next. Silence where none is left counts as a dry run once sound has come.
  const processor = [
    "class VelkaroMixer extends AudioWorkletProcessor {",
    "  constructor(options) {",
    "    super();",
    "    this.blocks = []; this.at = 0; this.started = false; this.dry = 0;",
    "    this.port.onmessage = (event) => { this.blocks.push(event.data); this.started = true; };",
    "    for (let i = 0; i < options.processorOptions.queued; ++i) this.port.postMessage('more');",
    "  }",
    "  process(inputs, outputs) {",
    "    const left = outputs[0][0], right = outputs[0][1];",
    "    for (let i = 0; i < left.length; ++i) {",
    "      const block = this.blocks[0];",
    "      if (!block) {",
    "        left.fill(0, i); right.fill(0, i);",
    "        if (this.started) this.port.postMessage({dry: ++this.dry});",
    "        break;",
    "      }",
    "      left[i] = block[this.at]; right[i] = block[this.at + 1]; this.at += 2;",
    "      if (this.at >= block.length) { this.blocks.shift(); this.at = 0; this.port.postMessage('more'); }",
    "    }",
    "    return true;",
    "  }",
    "}",
    "registerProcessor('velkaro-mixer', VelkaroMixer);",
  ].join("\n");
  const workletNode = async () => {
    const url = URL.createObjectURL(new Blob([processor], {type: "text/javascript"}));
    try {
      await context.audioWorklet.addModule(url);
    } finally {
      URL.revokeObjectURL(url);
    }
    const node = new AudioWorkletNode(context, "velkaro-mixer", {
      numberOfInputs: 0, outputChannelCount: [2], processorOptions: {queued},
    });
    node.port.onmessage = (event) => {
      if (event.data !== "more") {
        audio.underruns = event.data.dry;
        return;
      }
      const block = mixed().slice();
      node.port.postMessage(block, [block.buffer]);
    };
    playThrough(node, "worklet");
  };
  if (context.audioWorklet && globalThis.AudioWorkletNode) {
    workletNode().catch((error) => {
      console.warn("audio: no worklet (" + error + "); a script node plays instead");
      scriptNode();
    });
  } else {
    scriptNode();
  }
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
  return true;
});

EM_JS(void, StopWebAudio, (), {
  const audio = Module["velkaroAudio"];
  if (!audio) return;
  if (audio.node) audio.node.disconnect();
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
  if (!StartWebAudio(kMixRate, kBufferFrames, kQueuedBlocks, &mixer, device->buffer.data())) {
    error = "the page has no Web Audio";
    return nullptr;
  }
  return device;
}

}  // namespace platform::audio
