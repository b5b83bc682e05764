#pragma once
// A view of what the screen shows, for tests and bug reports: one JSON line per dump, appended to a
// file, by the input script's `dump FILE` or every N frames with `--dump-every N FILE`. The line's
// fields:
//
//   scene       the active scene's name
//   frame       the frame number (the first frame is 1)
//   gameTime    seconds of scaled game time;  realTime: seconds of real time;  timeScale: the global scale
//   window      the window's [width, height] in pixels
//   safeArea    what the interface keeps clear of: {"insets" [top, right, bottom, left] in pixels,
//               "rect" [x, y, width, height], the part of the window the canvases fill}
//   canvases    every active canvas in drawing order: {"path", "widgets": [...]}; a widget is each
//               active object below it with an enabled text, image or button, in drawing order:
//               {"path", "rect" ([x, y, width, height] in window pixels from the top left),
//                "text" (its text, if it has one), "fill" (a filled image's amount, 0 to 1),
//                "button" (true/false), "focused" (true for the keyboard focus's button),
//                "scroll" (a scroll text's {"offset", "range"} in canvas units, if it is one)}
//                "alpha" (the fades above it, 0 to 1; only when below 1)}
//   ads         the ads simulator's overlays on show: {"kind": "banner" | "interstitial" |
//               "rewardedVideo", "adUnitId", ...}; banners carry "rect" [x, y, width, height], the
//               full-screen ads "closeRect", their close button's
//   player      the player's car, when there is one: {"position": [x, y, z], "yaw" (degrees, -180 to
//               180, positive right), "health", "boosting", "rect" (where its body shows, [x, y,
//               width, height] in window pixels, null when not in front of the camera), "chasers" (the
//               other cars in front of the camera: {"position", "rect"})}; absent otherwise
#include "engine/core/Engine.h"

#include <nlohmann/json.hpp>

#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::kits {
class SimulatedAdsSdk;
}
namespace platform::ui {
class UiSystem;
}
namespace platform::render {
class CameraComponent;
}

namespace platform::script {

/// Where the 3D scene shows on the screen, for the game's part of a dump: the main camera in a window.
struct SceneView {
  const render::CameraComponent* camera = nullptr;  ///< null: no camera, nothing shows
  Vec2 window{1280, 720};                           ///< pixels
  /// Where the unit box of `body` (a box mesh's extent) shows: [x, y, width, height] in window
  /// pixels, not cut to the window; null when a corner is behind the camera or there is none.
  nlohmann::json RectOf(const SceneObject& body) const;
};

/// What a dump reads besides the engine. Each may be empty.
struct DumpSources {
  const ui::UiSystem* screen = nullptr;          ///< the interface (window size, focus)
  const kits::SimulatedAdsSdk* ads = nullptr;    ///< its overlays
  std::function<std::optional<nlohmann::json>(const SceneView&)> player{};  ///< the game's view of the player's car
};

/// The dump line of this moment, without its line break.
std::string DumpLine(Engine& engine, const DumpSources& sources);
/// Appends `line` and a line break to `file`; false (logged once per file) when it cannot be written.
bool AppendDumpLine(const std::filesystem::path& file, const std::string& line);

/// In the browser the page can read the dump line of the moment (`Module.velkaroScreen()`, parsed), for
/// scripted sessions in a real browser; elsewhere nothing.
void ShowDumpToPage(Engine& engine, DumpSources sources);

/// Appends a dump line to a file every `every` frames (frames every, 2 × every, ...), at the end of the
/// frame's updates, before it is drawn.
class DumpEvery : public EngineSystem {
public:
  DumpEvery(Engine& engine, uint64_t every, std::filesystem::path file, DumpSources sources)
      : engine_(engine), every_(every), file_(std::move(file)), sources_(std::move(sources)) {}
  void Render() override;
  /// Some line could not be written; the program's exit status says so.
  bool failed() const { return failed_; }

private:
  Engine& engine_;
  uint64_t every_;
  std::filesystem::path file_;
  DumpSources sources_;
  bool failed_ = false;
};

}  // namespace platform::script
