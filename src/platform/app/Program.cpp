/*
 * Takes the program from its command line to its exit code: it parses the arguments, answers
 * requests that need no engine, opens the data folder, then runs either the autoplay hook or a
 * scene. The log and the preferences come first, so that type registration and the engine start
 * with both in place. Codes set here are 0 for success, 1 for a scene that does not load, and 2
 * for a bad command line or an absent autoplay hook.
 */
#include "platform/app/Program.h"

#include "platform/app/DataFolder.h"
#include "platform/app/PrefsCommitSystem.h"
#include "platform/core/Log.h"
#include "platform/prefs/PreferenceStore.h"
#include "platform/prefs/PrefsCommand.h"

#include <iostream>

namespace platform::app {
namespace {

constexpr int kDefaultHeadlessFrames = 600;

void OpenDataFolder(const std::filesystem::path& folder) {
  // Without a folder the run goes on with preferences held in memory and opens no log file. A log
  // file that fails on its own costs just a warning.
  if (!EnsureFolder(folder)) {
    InstallPrefs(PreferenceStore::InMemory());
    return;
  }
  if (!log::OpenFile(folder / "velkaro.log")) log::Warn("cannot write the log file in " + folder.string());
  InstallPrefs(PreferenceStore::Open(folder / "prefs.sqlite"));
}

int RunHeadless(Engine& engine, const Options& options, const std::string& scene) {
  // A negative count stands for no choice and gives the default; 0 is kept and runs no frames.
  int frames = options.frames >= 0 ? options.frames : kDefaultHeadlessFrames;
  engine.RunFrames(frames, kHeadlessFrameSeconds);
  std::cout << "ran " << frames << " frames of scene \"" << scene << "\" headless; " << engine.world().liveObjects()
            << " objects live" << std::endl;
  return 0;
}

}  // namespace

int RunProgram(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "velkaro: " << parsed.error << "\n\n" << UsageText();
    return 2;
  }
  const Options& options = parsed.options;
  // Answered before OpenDataFolder, so the command gets the folder's path while this run has
  // neither opened its log nor installed a store.
  if (options.isPrefsCommand) {
    return RunPrefsCommand(options.prefsCommand, DataFolder(options.dataDir), std::cout, std::cerr);
  }
  if (options.help) {
    std::cout << hooks.title << " " << hooks.version << "\n\n" << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << hooks.title << " " << hooks.version << "\n";
    return 0;
  }

  std::filesystem::path dataFolder = DataFolder(options.dataDir);
  OpenDataFolder(dataFolder);
  if (hooks.registerTypes) hooks.registerTypes();

  Engine engine({AssetsFolder(options.assetsDir), options.seed});
  PrefsCommitSystem prefsCommit;
  engine.AddSystem(&prefsCommit);

  int code = 0;
  if (options.autoplay) {
    if (!hooks.autoplay) {
      std::cerr << "velkaro: this build has no autoplay\n";
      code = 2;
    } else {
      code = hooks.autoplay(engine, options);
    }
  } else {
    std::string scene = options.scene.empty() ? hooks.firstScene : options.scene;
    if (!engine.scenes().LoadNow(scene)) {
      code = 1;
    } else if (options.headless || true) {
      // The window comes with the presentation layer; until then every run is headless.
      code = RunHeadless(engine, options, scene);
    }
  }
  // Covers writes made since the last frame's commit, and paths where no frame ran, such as a
  // scene that failed to load.
  Prefs().Commit();
  return code;
}

}  // namespace platform::app
