/*
 * Runs the whole program from its arguments to its exit code. RunProgram first serves the commands
 * that need no game (prefs, help, version, balance), then takes the data folder, installs
 * preferences, language, types and loaders, and builds a Session around one engine. The scene then
 * plays in a window, through a headless presenter or under the autoplay hook, and the closing
 * steps report, commit the preferences and settle the code. The order matters throughout: the
 * language needs the preferences, the engine needs the registered types, and the session's parts
 * point at one another, so they are unmade in reverse.
 */
#include "app/Program.h"

#include "engine/anim/ClipFiles.h"
#include "engine/anim/ParticleEmitter.h"
#include "app/Balance.h"
#include "app/DataFolder.h"
#include "app/ProgramKits.h"
#include "app/FrameDriver.h"
#include "app/Language.h"
#include "tools/script/InputScript.h"
#include "app/PrefsCommitSystem.h"
#include "app/ReplayRun.h"
#include "app/ScenePresenter.h"
#include "app/StoreNotice.h"
#include "app/WindowLoop.h"
#include "engine/audio/AudioSystem.h"
#include "engine/audio/SoundSource.h"
#include "engine/base/Log.h"
#include "engine/base/Platform.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "app/PrefsCommand.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"
#include "engine/time/Clock.h"

#include <chrono>
#include <iostream>
#include <optional>
#include <string_view>

namespace platform::app {

using namespace replay;
using namespace script;
namespace {

// Stands in for a missing --frames, which the options hold as -1; an explicit 0 is kept and runs
// no frames.
constexpr int kDefaultHeadlessFrames = 600;
constexpr int kDefaultScreenshotFrames = 60;
// How long the store may be held by another process before the game starts without it (and retries in
// the background), and how long the last commit at quit may wait for it.
constexpr std::chrono::milliseconds kStartLockWait{100};
constexpr std::chrono::milliseconds kQuitLockWait{2000};

// False (said) when no data folder can be named at all.
bool FoundDataFolder(const std::filesystem::path& folder) {
  // DataFolder returns an empty path when no source names a folder. Going on with it would put the
  // lock, log and store at paths relative to a working folder that is gone.
  if (!folder.empty()) return true;
  std::cerr << "velkaro: no data folder: HOME and XDG_DATA_HOME are unset and the working folder is gone; "
               "give --data-dir DIR\n";
  return false;
}

// `refused` ends the sentence with what was turned down and what to do about it, as the game and
// the prefs command need different advice.
void SayFolderInUse(const std::filesystem::path& folder, std::string_view refused) {
  std::cerr << "velkaro: another copy of the game (or a prefs command) is using the data folder " << folder.string()
            << "; " << refused << "\n";
}

// Takes the data folder for this run and opens its log and store; null (said) when another copy of the
// game uses it, which a second copy must not: it would play, and save, from a balance the first is
// changing.
std::unique_ptr<GameLock> OpenDataFolder(const std::filesystem::path& folder) {
  // Without a folder the game still runs, on preferences held in memory that end with the process.
  // The lock returned is not null, because null means "stop" to the caller.
  if (!EnsureFolder(folder)) {
    InstallPrefs(PreferenceStore::InMemory());
    return std::make_unique<GameLock>(folder);
  }
  auto lock = std::make_unique<GameLock>(folder);
  // Only a lock held elsewhere stops the run. Unavailable passes, so a read-only folder can still
  // be played from. The check comes before the log and the store are opened, so a refused copy
  // touches neither.
  if (lock->state() == GameLock::State::TakenElsewhere) {
    SayFolderInUse(folder, "quit it first, or give this one another --data-dir");
    return nullptr;
  }
  if (!log::OpenFile(folder / "velkaro.log")) log::Warn("cannot write the log file in " + folder.string());
  InstallPrefs(PreferenceStore::Open(folder / "prefs.sqlite", kStartLockWait));
  return lock;
}

int RunHeadless(Engine& engine, const Options& options, const std::string& scene, ReplayPlayer* replayer) {
  // Refused before any frame runs, so a script waiting for the picture fails at once and not after
  // the whole run.
  if (options.screenshot) {
    log::Error("screenshot " + options.screenshot->string() +
               ": a run without a window draws no pixels; give it a display (xvfb-run -a velkaro ...)");
    return 1;
  }
  // A replay sets its own length, so --frames is not looked at here.
  if (replayer) {
    replayer->RunToEnd();
  } else {
    // Each frame advances by the same fixed time and not by the wall clock, so the frame count
    // alone decides how much game time passes.
    engine.RunFrames(options.frames >= 0 ? options.frames : kDefaultHeadlessFrames, kHeadlessFrameSeconds);
  }
  std::cout << "ran " << engine.clock().frame() << " frames of scene \"" << scene << "\" headless; "
            << engine.world().liveObjects() << " objects live" << std::endl;
  return 0;
}

// Without a window, `--window` still lays the screen out at its size, for dumps at a phone's shape.
glm::ivec2 HeadlessViewport(const Options& options) {
  if (!options.windowSize) return {1280, 720};
  return {options.windowSize->first, options.windowSize->second};
}

std::optional<render::WindowInsets> SafeAreaOption(const Options& options) {
  if (!options.safeArea) return std::nullopt;
  // The sides come in the order ParseSafeArea filled them, top, right, bottom, left, and are
  // passed on by position; changing the order in one place turns the insets around.
  const auto& [top, right, bottom, left] = *options.safeArea;
  return render::WindowInsets{top, right, bottom, left};
}

std::unique_ptr<WindowLoop> OpenWindow(Engine& engine, const Options& options, const GameHooks& hooks,
                                      ProgramKits& kits, const std::filesystem::path& assets) {
  int frames = options.frames;
  // A screenshot is taken of the last frame, so the run needs an end: without --frames it stops
  // after 60.
  if (options.screenshot && frames < 0) frames = kDefaultScreenshotFrames;
  const glm::ivec2 size = options.windowSize ? glm::ivec2(options.windowSize->first, options.windowSize->second)
                                             : WindowLoopSettings{}.size;
  std::unique_ptr<WindowLoop> window = WindowLoop::Open(engine, {.title = hooks.title,
                                                                 .size = size,
                                                                 .assets = assets,
                                                                 .frames = frames,
                                                                 .screenshot = options.screenshot,
                                                                 .recorded = options.record.has_value(),
                                                                 .ads = &kits.ads(),
                                                                 .device = &kits.device(),
                                                                 .onFocusChanged = hooks.onFocusChanged,
                                                                 .safeArea = SafeAreaOption(options),
                                                                 .frameRateCap = hooks.frameRateCap,
                                                                 .renderScale = hooks.renderScale});
  // Null is not an error on a platform that can do without a window: RunProgram then goes on with
  // the headless presenter. Where a window is required, RunProgram reports the failure itself.
  if (!window && !ThisPlatform().windowRequired) log::Warn("no game window (see above): running headless");
  return window;
}

// `velkaro balance`: counts the shop's cars in an engine of its own, then plays them in child processes.
int RunBalanceCommand(const char* self, const Options& options, const GameHooks& hooks) {
  // Both hooks are needed: one names the cars to play, the other is what each child process runs.
  if (!hooks.carNames || !hooks.autoplay) {
    std::cerr << "velkaro: this build has no balance command\n";
    return 2;
  }
  std::filesystem::path assets = AssetsFolder(options.assetsDir);
  // The same preparation as in RunProgram, which has not reached its own when it calls this. No
  // data folder is opened or locked for the command itself.
  RegisterEngineTypes();
  if (hooks.registerTypes) hooks.registerTypes();
  anim::InstallClipLoader(assets);
  render::InstallMaterialLoader(assets);
  std::vector<std::string> cars;
  {
    // The braces end this engine before the child processes start; only the names are kept.
    Engine engine({assets, options.seed});
    cars = hooks.carNames(engine);
  }
  return RunBalance(options.balance, ProgramFile(self), cars, options.assetsDir, std::cout, std::cerr);
}

// Reads the replay the command line names; its settings then stand for the command line's. False (said)
// when it cannot be played.
bool ReadReplay(ParseResult& parsed, const std::string& version, std::optional<Replay>& replay) {
  ParsedReplay loaded = LoadReplay(*parsed.options.replay, version);
  if (!loaded.error.empty()) {
    std::cerr << "velkaro: " << loaded.error << "\n";
    return false;
  }
  replay = std::move(loaded.replay);
  // Replaces the options in place. RunProgram holds a reference to this same object, so everything
  // it reads after this call comes from the replay's settings.
  parsed.options = ReplayedOptions(parsed.options, replay->settings);
  return true;
}

// What a run of the game holds, in the order it is made (and unmade in reverse). On the heap: in the
// browser the frames come after RunProgram has returned.
struct Session {
  // The first member is destroyed last, so the folder stays locked until the engine and the others
  // are gone.
  std::unique_ptr<GameLock> folderLock;
  std::optional<audio::AudioSystem> audio;
  std::optional<ProgramKits> kits;
  std::optional<Engine> engine;
  // Built from the engine and registered with it as a system, so it has to be declared after it.
  std::optional<physics::PhysicsSystem> physics;
  PrefsCommitSystem prefsCommit;
  std::optional<InputScriptPlayer> player;
  // Either this or `headless` presents the scene, never both: the headless presenter is made only
  // when no window was opened.
  std::unique_ptr<WindowLoop> window;
  std::optional<ScenePresenter> headless;
  std::optional<ReplayRecorder> recorder;
  std::optional<ReplayPlayer> replayer;
};

}  // namespace

// Shared by the game and the balance command; both call it before they make an engine, with the
// game's own types following.
void RegisterEngineTypes() {
  ui::RegisterUiTypes();
  anim::RegisterAnimTypes();
  render::RegisterRenderTypes();
  audio::RegisterAudioTypes();
  physics::RegisterPhysicsTypes();
}

int RunProgram(int argc, char** argv, const GameHooks& hooks) {
  std::vector<std::string> args(argv + 1, argv + argc);
  ParseResult parsed = ParseCommandLine(args);
  if (!parsed.error.empty()) {
    std::cerr << "velkaro: " << parsed.error << "\n\n" << UsageText();
    return 2;
  }
  // A reference and not a copy, so that the settings ReadReplay puts into `parsed` show up here.
  const Options& options = parsed.options;
  if (options.isPrefsCommand) {
    std::filesystem::path folder = DataFolder(options.dataDir);
    if (!FoundDataFolder(folder) || !EnsureFolder(folder)) return 2;
    // Reading needs no lock, so list and get work beside a running game. Any other word takes it,
    // even an unknown one that RunPrefsCommand will then refuse.
    bool changes = !options.prefsCommand.empty() && options.prefsCommand[0] != "list" &&
                   options.prefsCommand[0] != "get";
    // Declared outside the condition so that the lock lasts until RunPrefsCommand has returned.
    std::optional<GameLock> lock;
    if (changes && lock.emplace(folder).state() == GameLock::State::TakenElsewhere) {
      SayFolderInUse(folder, "a running game would overwrite the change; quit it first");
      return 1;
    }
    return RunPrefsCommand(options.prefsCommand, folder, std::cout, std::cerr);
  }
  if (options.help) {
    std::cout << hooks.title << " " << hooks.version << "\n\n" << UsageText();
    return 0;
  }
  if (options.version) {
    std::cout << hooks.title << " " << hooks.version << "\n";
    return 0;
  }
  if (options.isBalanceCommand) return RunBalanceCommand(argv[0], options, hooks);
  std::optional<Replay> replay;
  // The replay and the script are read before the data folder is taken, so a bad file ends the
  // program without having locked or logged anything.
  if (options.replay && !ReadReplay(parsed, hooks.version, replay)) return 2;
  std::optional<ParsedScript> script;
  if (options.inputScript) {
    script = LoadInputScript(*options.inputScript);
    if (!script->error.empty()) {
      std::cerr << "velkaro: " << script->error << "\n";
      return 2;
    }
  }

  std::filesystem::path dataFolder = DataFolder(options.dataDir);
  if (!FoundDataFolder(dataFolder)) return 2;
  std::unique_ptr<GameLock> lock = OpenDataFolder(dataFolder);
  if (!lock) return 1;
  CatchQuitSignals();  // before the window: its library then leaves the signals to us
  // Has to come after OpenDataFolder, which installs the folder's own store, and before
  // InstallLanguage, which reads the preferences.
  if (replay) InstallRecordedPrefs(replay->settings);
  std::filesystem::path assets = AssetsFolder(options.assetsDir);
  if (std::optional<std::string> error = InstallLanguage(assets, options.language, SystemLanguages())) {
    std::cerr << "velkaro: " << *error << "\n";
    return 2;
  }
  RegisterEngineTypes();
  if (hooks.registerTypes) hooks.registerTypes();
  anim::InstallClipLoader(assets);
  render::InstallMaterialLoader(assets);

  if (hooks.prepareRun) hooks.prepareRun(parsed.options, dataFolder);
  // From here on an early return unmakes whatever the session holds so far, the folder lock
  // included.
  auto session = std::make_unique<Session>();
  session->folderLock = std::move(lock);
  session->audio.emplace(audio::AudioSystem::Settings{
      options.headless ? audio::AudioOutput::Silent : audio::AudioOutput::Speakers, assets / "sounds"});
  ProgramKits& kits = session->kits.emplace(dataFolder, options.headless, options.seed);
  kits.Install();

  Engine& engine = session->engine.emplace(Engine::Settings{assets, options.seed});
  engine.input().SetOwner(&kits.adInput());  // the kits outlive the engine
  engine.AddSystem(&session->physics.emplace(engine));
  engine.AddSystem(&session->prefsCommit);
  std::optional<InputScriptPlayer>& player = session->player;
  if (script) engine.AddSystem(&player.emplace(engine, std::move(script->commands)));
  // The scene is presented from its load on: in the window, or through a headless renderer.
  std::unique_ptr<WindowLoop>& window = session->window;
  // Autoplay opens no window here even without --headless; it then differs from a headless run in
  // its sound output.
  if (!options.headless && !options.autoplay) {
    window = OpenWindow(engine, options, hooks, kits, assets);
    if (!window && ThisPlatform().windowRequired) {
      log::Error("no game window (see above): the game cannot be shown here");
      return 1;
    }
  }
  std::optional<ScenePresenter>& headless = session->headless;
  // Also reached when a window was wanted but could not be opened, so one of the two presenters
  // exists from here on and `screen` can refer to it.
  if (!window) headless.emplace(engine, render::MakeHeadlessRenderer(HeadlessViewport(options)), assets);
  ui::UiSystem& screen = window ? window->presenter().ui() : headless->ui();
  ShowStoreNotice(window ? window->presenter().system() : headless->system(), assets);
  std::optional<ReplayRecorder>& recorder = session->recorder;
  if (options.record) {
    recorder.emplace(engine, *options.record, RecordedSettings(options, hooks.version), &screen);
    // The recorder reports trouble with its file through error(), checked now so that a run is not
    // played in full and then lost.
    if (!recorder->error().empty()) {
      std::cerr << "velkaro: " << recorder->error() << "\n";
      return 2;
    }
    SetRunRecorder(&*recorder);
  }
  std::optional<ReplayPlayer>& replayer = session->replayer;
  // Empties the replay's contents into the player; from here on `replayer`, not `replay`, tells
  // whether one is being played.
  if (replay) replayer.emplace(engine, std::move(*replay), &screen);
  const DumpSources dumpSources{&screen, &kits.ads(), hooks.describePlayer};
  if (player) player->SetDumpSources(dumpSources);
  ShowDumpToPage(engine, dumpSources);
  std::optional<DumpEvery> dumpEvery;
  if (options.dumpEvery > 0) {
    dumpEvery.emplace(engine, options.dumpEvery, options.dumpFile, dumpSources);
    engine.AddSystem(&*dumpEvery);
  }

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
    } else {
      code = window ? window->Run() : RunHeadless(engine, options, scene, replayer ? &*replayer : nullptr);
    }
  }
  // The frames have not run yet, so none of the closing steps below may happen: no summary, no
  // final commit, and above all no destruction of the session.
  if (code == kFramesGoOnInBrowser) {
    session.release();  // lives as long as the page: the browser's frames use it from now on
    return 0;
  }
  // For recorded and replayed runs outside autoplay. The line is printed before EndRun, which gets
  // the same output stream.
  if (!options.autoplay && (recorder || replayer) && hooks.runSummary) {
    if (std::string line = hooks.runSummary(options); !line.empty()) std::cout << line << std::endl;
  }
  if (options.autoplay || recorder || replayer) {
    ReplayRecorder* recording = recorder ? &*recorder : nullptr;
    code = EndRun(code, hooks.digest, recording, replayer ? &*replayer : nullptr, std::cout, std::cerr);
  }
  // The recorder belongs to the session, which is destroyed when this function returns, so the
  // pointer set earlier must not stay behind.
  SetRunRecorder(nullptr);
  if (hooks.runEnded) hooks.runEnded(options);
  if (player && player->refused() > 0) {
    std::cerr << "velkaro: " << player->refused() << " input-script command(s) refused; see the log\n";
    // Only a success is turned into 1; a code the run already failed with is kept, here and for
    // the dump below.
    if (code == 0) code = 1;
  }
  if (dumpEvery && dumpEvery->failed()) {
    std::cerr << "velkaro: cannot write the screen dump " << options.dumpFile.string() << "; see the log\n";
    if (code == 0) code = 1;
  }
  if (hooks.onQuit) hooks.onQuit();
  // Comes after the runEnded and onQuit hooks so that preferences they write are saved too. Unlike
  // the commit in each frame this one waits for another process's lock, as there is no next frame
  // to try again in. A failure is reported but leaves the exit code as it is.
  if (!Prefs().Commit(kQuitLockWait)) {
    std::cerr << "velkaro: the last changes to the preferences could not be saved (see the log above); they are "
                 "lost\n";
  }
  return code;
}

}  // namespace platform::app
