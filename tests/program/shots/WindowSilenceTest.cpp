// The game goes silent when its window is minimised or loses the focus, in every scene, and plays
// again on return: window events pushed into the queue the window loop polls, a real sound device
// (the window library's dummy driver) behind them. Needs a display (xvfb-run -a); without one every
// test skips.
#include "support/ShippedGameTest.h"

#include "app/WindowLoop.h"
#include "engine/audio/AudioSystem.h"

#include <SDL.h>

#include <cstdlib>

namespace {

// Marks the window events this test pushes: the shared display's own focus changes (other tests'
// windows coming and going) are kept out, so only the test's events reach the window.
constexpr Sint32 kPushed = 0x5EED;

int KeepPushedWindowEvents(void*, SDL_Event* event) {
  if (event->type == SDL_MOUSEMOTION) return 0;
  return event->type != SDL_WINDOWEVENT || event->window.data1 == kPushed;
}

struct Departure {
  const char* name;
  Uint8 leave;
  Uint8 back;
};

const Departure kDepartures[] = {
    {"focus", SDL_WINDOWEVENT_FOCUS_LOST, SDL_WINDOWEVENT_FOCUS_GAINED},
    {"minimise", SDL_WINDOWEVENT_MINIMIZED, SDL_WINDOWEVENT_RESTORED},
};

class WindowSilenceTest : public velkaro_test::ShippedGameTest,
                          public ::testing::WithParamInterface<std::tuple<const char*, Departure>> {
protected:
  void SetUp() override {
    if (!std::getenv("DISPLAY") && !std::getenv("WAYLAND_DISPLAY")) GTEST_SKIP() << "no display; run under xvfb-run -a";
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    speakers_.emplace(platform::audio::AudioSystem::Settings{.output = platform::audio::AudioOutput::Speakers});
    if (speakers_->device().IsSilent()) GTEST_SKIP() << "no sound device, not even the dummy one";
    Launch(std::get<0>(GetParam()));
    window_ = platform::app::WindowLoop::Open(engine(), {.title = "silence",
                                                         .size = {1280, 720},
                                                         .assets = VELKARO_ASSETS_DIR,
                                                         .frames = 3,
                                                         .ads = &kits_->ads()});
    if (!window_) GTEST_SKIP() << "cannot open a window with an OpenGL 3.3 core context on this display";
    SDL_SetEventFilter(KeepPushedWindowEvents, nullptr);
    window_->Run();
  }
  void TearDown() override {
    SDL_SetEventFilter(nullptr, nullptr);
    window_.reset();
    speakers_.reset();
  }

  void PushWindowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    e.window.data1 = kPushed;
    ASSERT_EQ(SDL_PushEvent(&e), 1) << SDL_GetError();
    window_->Run();
  }
  bool Suspended() { return speakers_->device().Suspended(); }

  std::optional<platform::audio::AudioSystem> speakers_;
  std::unique_ptr<platform::app::WindowLoop> window_;
};

TEST_P(WindowSilenceTest, SilentWhileAwayAndPlayingOnReturn) {
  const Departure& departure = std::get<1>(GetParam());
  ASSERT_FALSE(Suspended()) << "the sound was off before the window was left";
  PushWindowEvent(departure.leave);
  EXPECT_TRUE(Suspended()) << "the sound plays on after " << departure.name << " was lost";
  window_->Run();
  EXPECT_TRUE(Suspended()) << "the sound came back while the window was still away";
  PushWindowEvent(departure.back);
  EXPECT_FALSE(Suspended()) << "the sound stays off after " << departure.name << " came back";
}

INSTANTIATE_TEST_SUITE_P(Scenes, WindowSilenceTest,
                         ::testing::Combine(::testing::Values("StartMenu", "GamePlay"), ::testing::ValuesIn(kDepartures)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) + "_" + std::get<1>(info.param).name;
                         });

}  // namespace
