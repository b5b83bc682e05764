#pragma once
// The program around the engine: command line, data folder, log file, preference store, the game
// window or the headless loop, recorded and replayed runs, and the `prefs` and `balance` commands.
// The game plugs in through GameHooks.
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "tools/script/ScreenDump.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

namespace platform::app {

struct GameHooks {
  std::string title = "Velkaro Chase";
  std::string version = "0.1.0";
  /// The scene opened when the command line names none.
  std::string firstScene;
  /// Registers the game's component types.
  std::function<void()> registerTypes;
  /// Plays `--autoplay` on a running engine; returns the exit code. Null: autoplay is not offered.
  std::function<int(Engine&, const Options&)> autoplay;
  /// The game window gained (true) or lost the keyboard focus. May be null.
  std::function<void(bool focused)> onFocusChanged;
  /// The program is ending after running the game, whichever way: the window closed, a quit, the
  /// last of `--frames`, the end of an autoplay or a replay. The scenes are still loaded. May be null.
  std::function<void()> onQuit;
  /// The world digest printed after an autoplay, recorded or replayed run and kept in a recording: a
  /// hash of what a replay must reproduce. Null: no digest.
  std::function<uint64_t()> digest;
  /// The summary line ("run: score=.. car=.. seed=..") of the run under way, printed before the digest at
  /// the end of a recorded or replayed run that the autoplay does not end; empty when none is under way.
  /// May be null.
  std::function<std::string(const Options&)> runSummary;
  /// Before the kits and the engine are built for a run (not for a command): may change the run's options
  /// (its seed, a recording). `dataFolder` is the run's. May be null.
  std::function<void(Options&, const std::filesystem::path& dataFolder)> prepareRun;
  /// After the run ended and its recording was closed. May be null.
  std::function<void(const Options&)> runEnded;
  /// The names of the shop's cars in shop order, each played by `velkaro balance`; may load scenes into
  /// the engine to find them. Null: no balance command.
  std::function<std::vector<std::string>(Engine&)> carNames;
  /// Frames per second the window may draw at most, asked every frame; 0 for no cap. May be null.
  std::function<int()> frameRateCap;
  /// The part of the display's pixels the window draws (see Window::SetRenderScale), asked every
  /// frame. May be null (full scale).
  std::function<float()> renderScale;
  /// The player's car as dump lines show it (see ScreenDump.h), its screen rectangles seen through
  /// `view`; nothing when there is none. May be null.
  std::function<std::optional<nlohmann::json>(const script::SceneView& view)> describePlayer;
};

/// Registers the component types of every engine module, as a run does before the game's own (tests,
/// benchmarks and fuzz targets that build scenes do the same).
void RegisterEngineTypes();

/// Runs the program; returns its exit code.
int RunProgram(int argc, char** argv, const GameHooks& hooks);

}  // namespace platform::app
