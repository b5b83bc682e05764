#pragma once
// Shared helpers for the renderer's headless tests.
#include <memory>
#include <string>
#include <vector>

#include <glm/ext/matrix_transform.hpp>

#include "engine/base/Log.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/Renderer.h"

namespace platform::render::testing {

/// A renderer over a headless backend the test can inspect.
struct HeadlessRig {
  HeadlessBackend* backend = nullptr;
  std::unique_ptr<Renderer> renderer;

  explicit HeadlessRig(glm::ivec2 viewport = {640, 360}) {
    auto owned = std::make_unique<HeadlessBackend>(viewport);
    backend = owned.get();
    renderer = std::make_unique<Renderer>(std::move(owned));
  }
};

/// Collects the log lines of one level ("warn", "error") while it lives, and keeps the console quiet.
struct LevelLogCapture {
  std::vector<std::string> lines;
  int id;
  explicit LevelLogCapture(std::string level = "warn") {
    log::SetConsole(false);
    id = log::AddListener([this, level](std::string_view lineLevel, std::string_view line) {
      if (lineLevel == level) lines.emplace_back(line);
    });
  }
  ~LevelLogCapture() {
    log::RemoveListener(id);
    log::SetConsole(true);
  }
};

inline glm::mat4 At(glm::vec3 position) { return glm::translate(glm::mat4(1.0f), position); }

}  // namespace platform::render::testing
