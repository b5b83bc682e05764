/*
 * Opens audio devices under chosen SDL drivers and checks whether they pull sound from a Mixer,
 * then stresses a Mixer from two threads. The driver is picked through an environment variable, so
 * it has to be set before the device is opened. Whether a clip played to its end serves as the
 * sign that something mixed it.
 */
#include "engine/audio/AudioDevice.h"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <cstdlib>
#include <string>
#include <thread>
#include <vector>

#include "AudioTestSupport.h"
#include "engine/audio/Mixer.h"
#include "engine/base/Log.h"

namespace {

using audio_test::Constant;
using platform::audio::AudioOutput;
using platform::audio::Mixer;
using platform::audio::OpenAudioDevice;

// Points SDL at one audio driver for the test and records the log.
class AudioDeviceTest : public testing::Test {
protected:
  // The variable belongs to the whole process and would carry over into later tests. The listener
  // captures this, so it has to go before the fixture does.
  void TearDown() override {
    unsetenv("SDL_AUDIODRIVER");
    platform::log::RemoveListener(listener_);
  }
  void UseDriver(const char* driver) { setenv("SDL_AUDIODRIVER", driver, 1); }
  void RecordLog() {
    listener_ = platform::log::AddListener(
        [this](std::string_view level, std::string_view line) { lines_.push_back(std::string(level) + ": " + std::string(line)); });
  }

  std::vector<std::string> lines_;
  int listener_ = 0;
};

TEST_F(AudioDeviceTest, WithoutAUsableDriverItFallsBackToSilentWithOneLogLine) {
  UseDriver("no-such-driver");
  RecordLog();
  Mixer mixer;
  const auto device = OpenAudioDevice(mixer, AudioOutput::Speakers);
  ASSERT_NE(device, nullptr);
  EXPECT_TRUE(device->IsSilent());
  ASSERT_EQ(lines_.size(), 1u);
  EXPECT_NE(lines_[0].find("warn: audio: no sound device"), std::string::npos) << lines_[0];
}

TEST_F(AudioDeviceTest, SilentOutputPullsNothing) {
  Mixer mixer;
  const auto source = mixer.CreateSource();
  // Ten frames last well under a millisecond at usual sample rates, so any pull during the 50 ms
  // sleep would have finished the clip.
  mixer.PlayOnce(source, Constant(0.1f, 10));
  const auto device = OpenAudioDevice(mixer, AudioOutput::Silent);
  EXPECT_TRUE(device->IsSilent());
  EXPECT_EQ(device->Describe(), "silent");
  std::this_thread::sleep_for(std::chrono::milliseconds(50));
  EXPECT_TRUE(mixer.IsPlaying(source)) << "nothing mixed the voice away";
}

// SDL's dummy driver runs the real callback on its own thread without a sound card.
TEST_F(AudioDeviceTest, SdlDeviceThreadPullsTheMixer) {
  UseDriver("dummy");
  Mixer mixer;
  const auto source = mixer.CreateSource();
  const auto device = OpenAudioDevice(mixer, AudioOutput::Speakers);
  ASSERT_FALSE(device->IsSilent()) << "SDL's dummy driver should open";
  EXPECT_EQ(device->Describe(), "SDL dummy");
  mixer.PlayOnce(source, Constant(0.1f, 100));
  // Polls instead of sleeping for a fixed time, and the deadline keeps a stalled device from
  // hanging the test.
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
  while (mixer.IsPlaying(source) && std::chrono::steady_clock::now() < deadline) {
    std::this_thread::sleep_for(std::chrono::milliseconds(5));
  }
  EXPECT_FALSE(mixer.IsPlaying(source)) << "the device thread never mixed the clip to its end";
}

// Main-thread changes racing the audio thread's Mix; the thread sanitizer build checks the locking.
TEST(MixerThreads, ChangesWhileAnotherThreadMixesStayConsistent) {
  Mixer mixer;
  std::atomic<bool> done{false};
  std::atomic<bool> inRange{true};
  // Lets the main thread wait for the first finished buffer, so that its changes really overlap
  // with mixing.
  std::atomic<int> buffers{0};
  std::thread audio([&] {
    std::vector<float> buffer(2 * 256);
    while (!done) {
      mixer.Mix(buffer.data(), 256);
      ++buffers;
      for (float sample : buffer) {
        // Written as a negated range check so that NaN, which fails both comparisons, is caught as
        // well.
        if (!(sample >= -1.0f && sample <= 1.0f)) inRange = false;
      }
    }
  });
  while (buffers == 0) std::this_thread::yield();
  const auto clip = Constant(0.7f, 300);
  std::vector<platform::audio::SourceHandle> sources;
  for (int i = 0; i < 2000; ++i) {
    const auto source = mixer.CreateSource();
    mixer.SetClip(source, clip);
    // Cycles through the pitches 0.5, 1, 1.5, 2 and 2.5.
    mixer.SetPitch(source, 0.5f + static_cast<float>(i % 5) * 0.5f);
    mixer.SetLoop(source, i % 2 == 0);
    mixer.Play(source);
    mixer.PlayOnce(source, clip, 0.5f);
    mixer.SetListenerVolume(static_cast<float>(i % 3) / 2.0f);
    sources.push_back(source);
    // Keeps 16 sources after each round. The oldest is destroyed without being stopped, so removal
    // can meet a voice that is still playing.
    if (sources.size() > 16) {
      mixer.DestroySource(sources.front());
      sources.erase(sources.begin());
    }
  }
  done = true;
  // Joining first means no buffer is still being checked when inRange is read.
  audio.join();
  EXPECT_TRUE(inRange);
  // The 16 newest sources were never destroyed, so their handles must still be valid even where
  // the clip has ended.
  for (const auto& source : sources) EXPECT_TRUE(mixer.IsValid(source));
}

}  // namespace
