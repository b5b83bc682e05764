#pragma once
// Shared set-up for headless engine tests: an engine over a fixtures folder, the game's string tables
// in English, a fixed frame time, and captured log lines.
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/data/Texts.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace velkaro_test {

inline constexpr float kFrame = 1.0f / 60.0f;

class LogCapture {
public:
  LogCapture() {
    platform::log::SetConsole(false);
    id_ = platform::log::AddListener([this](std::string_view, std::string_view line) { lines.emplace_back(line); });
  }
  ~LogCapture() {
    platform::log::RemoveListener(id_);
    platform::log::SetConsole(true);
  }
  bool Contains(std::string_view part) const {
    for (const auto& line : lines) {
      if (line.find(part) != std::string::npos) return true;
    }
    return false;
  }
  int Count(std::string_view part) const {
    int n = 0;
    for (const auto& line : lines) n += line.find(part) != std::string::npos;
    return n;
  }
  std::vector<std::string> lines;

private:
  int id_;
};

class EngineTest : public ::testing::Test {
protected:
  /// The game's own string tables are installed, in English, whatever `assets` holds.
  explicit EngineTest(std::string assets = VELKARO_TEST_FIXTURES) : engine_({assets, 1}) {
    platform::InstallTexts(platform::Texts::Load(std::filesystem::path(VELKARO_ASSETS_DIR) / "strings"));
  }

  platform::Engine& engine() { return engine_; }
  platform::World& world() { return engine_.world(); }
  void Frames(int n, float dt = kFrame) { engine_.RunFrames(n, dt); }
  /// Runs frames until `seconds` of real time have passed.
  void Seconds(float seconds, float dt = kFrame) { Frames(int(seconds / dt + 0.5f), dt); }

  LogCapture log_;
  platform::Engine engine_;
};

}  // namespace velkaro_test
