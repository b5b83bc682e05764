/*
 * Drives the game from a test and keeps everything it writes in one data folder. The constructor
 * installs the loaders, the log listener, the preferences and the kits; the destructor undoes what
 * points into the fixture before its members go. A test loads a scene with Launch, then acts
 * through Tap, PlayScript or CrashToGameOver, and waits in RunUntil, which steps frames against a
 * real-time limit. Restart swaps preferences and kits over the same folder, so files carry over
 * while process state does not.
 */
#include "support/ShippedGameTest.h"

#include "game/flow/AppQuit.h"
#include "game/vehicles/Car.h"
#include "engine/anim/ClipFiles.h"
#include "tools/script/InputScript.h"
#include "engine/kits/Kits.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/UiPointer.h"
#include "engine/ui/UiText.h"
#include "support/GameFixture.h"

#include <chrono>
#include <fstream>
#include <thread>

#include <unistd.h>

namespace velkaro_test {
namespace {

namespace fs = std::filesystem;

constexpr platform::Vec2 kWindow{1280, 720};

// Loads and shows answer within a few frames, and ads watch themselves to their end.
constexpr const char* kQuickAds =
    R"({"loadSeconds": 0.05, "initSeconds": 0.05, "rewardedSeconds": 0.2, "interstitialSeconds": 0.2})";

// The process id and test name keep tests running side by side apart. The ads settings are written
// here because the constructor makes the kits over this folder later.
fs::path FreshDataFolder() {
  const auto* test = ::testing::UnitTest::GetInstance()->current_test_info();
  fs::path folder = fs::temp_directory_path() / ("velkaro-flow-" + std::to_string(::getpid()) + "-" + test->name());
  fs::remove_all(folder);
  fs::create_directories(folder);
  std::ofstream(folder / "ads.json") << kQuickAds;
  return folder;
}

}  // namespace

ShippedGameTest::ShippedGameTest() : GameTest(VELKARO_ASSETS_DIR), data_(FreshDataFolder()) {
  velkaro_test::RegisterAllTypesOnce();
  platform::anim::InstallClipLoader(VELKARO_ASSETS_DIR);
  platform::render::InstallMaterialLoader(VELKARO_ASSETS_DIR);
  velkaro_test::SilentAudio();
  platform::audio::SetListenerVolume(1);
  // Each level but "info" counts as a problem. The line is a view, so it is stored as a string of
  // its own.
  problemListener_ = platform::log::AddListener([this](std::string_view level, std::string_view line) {
    if (level == "info") return;
    std::lock_guard lock(problemsMutex_);
    problems_.emplace_back(line);
  });
  velkaro_test::ResetClassWideState();

  platform::InstallPrefs(platform::PreferenceStore::Open(data_ / "prefs.sqlite"));
  engine().AddSystem(&prefsCommit_);
  InstallKits();
  device_.responses[kPolicyAddress] = {.ok = true,
                                       .httpStatus = 200,
                                       .body = "Velkaro Chase privacy policy\nWe count runs and show ads.",
                                       .error = ""};
}

// Serves both the constructor and Restart. The input owner points into `kits_`, so it is cleared
// before the old kits are destroyed and set again once the new ones stand.
void ShippedGameTest::InstallKits() {
  engine().input().SetOwner(nullptr);
  kits_.reset();
  kits_.emplace(data_, /*headless=*/true, /*seed=*/1);
  kits_->Install();
  engine().input().SetOwner(&kits_->adInput());  // as the program does
  // Copies the installed set and swaps just the device, so the other kits stay as the program
  // installed them.
  platform::kits::KitSet kits = platform::kits::Kits();
  kits.device = &device_;
  platform::kits::InstallKits(kits);
}

// The commit follows the quit steps and the frame, so preferences written by either are in the
// file before it is opened again. `device_` and the collected problems survive.
void ShippedGameTest::Restart() {
  Velkaro::OnAppQuitting();
  world().DestroyScene(platform::World::kKept);
  Frames(1);
  platform::Prefs().Commit();
  platform::InstallPrefs(platform::PreferenceStore::Open(data_ / "prefs.sqlite"));
  velkaro_test::ResetClassWideState();
  InstallKits();
}

// The listener and the commit system refer to this object, so both are unhooked first. The
// in-memory store takes over before the folder with the preference file is deleted. The error code
// keeps a failed delete from throwing out of a destructor.
ShippedGameTest::~ShippedGameTest() {
  platform::log::RemoveListener(problemListener_);
  engine().RemoveSystem(&prefsCommit_);
  platform::InstallPrefs(platform::PreferenceStore::InMemory());
  engine().input().SetOwner(nullptr);
  kits_.reset();
  std::error_code ignored;
  fs::remove_all(data_, ignored);
}

void ShippedGameTest::Launch(const std::string& scene) {
  ASSERT_TRUE(engine().scenes().LoadNow(scene)) << scene;
  Frames(1);
}

platform::SceneObject* ShippedGameTest::At(const std::string& path) {
  platform::SceneObject* found = world().FindPath(path);
  if (!found) ADD_FAILURE() << "no object at " << path << " in " << Scene();
  return found;
}

std::string ShippedGameTest::Text(const std::string& path) {
  platform::SceneObject* object = At(path);
  auto* text = object ? object->Get<platform::ui::UiText>() : nullptr;
  return text ? text->text : "<no text at " + path + ">";
}

bool ShippedGameTest::CrashToGameOver() {
  platform::SceneObject* player = world().FindByTag("Player");
  Velkaro::Car* car = player ? player->Get<Velkaro::Car>() : nullptr;
  if (!car) {
    ADD_FAILURE() << "no player's car to crash";
    return false;
  }
  car->ChangeHealth(-car->health);
  // Looked up once, before any frame runs; if there is no such object, the wait runs to its limit
  // and fails there.
  const platform::SceneObject* gameOver = world().FindPath("CanvasGameOver");
  return RunUntil([&] { return gameOver && gameOver->activeInHierarchy(); }, "the game-over screen");
}

bool ShippedGameTest::Tap(const std::string& path) {
  // A full-screen ad covers the game until it closes (the simulator's headless ads close themselves).
  if (!RunUntil([&] { return !kits_->ads().Overlays().card; }, "the full-screen ad to close")) return false;
  platform::SceneObject* target = At(path);
  if (!target) return false;
  if (!target->activeInHierarchy()) {
    ADD_FAILURE() << path << " is not shown";
    return false;
  }
  const platform::ui::PixelRect rect = platform::ui::RectOfObject(*target, kWindow);
  platform::SceneObject* hit = platform::ui::HitTest(kWindow, {rect.x + rect.width / 2, rect.y + rect.height / 2});
  auto* button = target->Get<platform::ui::UiButton>();
  // The hit may be another object than the button itself, so what counts is the button that a
  // press there resolves to.
  if (!button || platform::ui::TargetOf(hit).button.get() != button) {
    ADD_FAILURE() << "a press on " << path << " reaches " << (hit ? hit->path() : std::string("nothing"));
    return false;
  }
  PlayScript("1 click " + path);
  return true;
}

void ShippedGameTest::PlayScript(const std::string& text) {
  platform::script::ParsedScript script = platform::script::ParseInputScript(text, "flow");
  ASSERT_TRUE(script.error.empty()) << script.error;
  // Frame numbers count from the script's start, as they do from the program's.
  const uint64_t start = engine().clock().frame();
  // With the clock at frame 500, a command written for frame 1 plays on frame 501.
  for (platform::script::ScriptCommand& command : script.commands) command.frame += start;
  platform::script::InputScriptPlayer player(engine(), std::move(script.commands));
  engine().AddSystem(&player);
  do {
    Frames(1);
  } while (!player.finished());
  // The player is a local that the engine refers to, so it must be removed before returning.
  engine().RemoveSystem(&player);
}

bool ShippedGameTest::RunUntil(const std::function<bool()>& done, const std::string& what, double limitSeconds) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::duration<double>(limitSeconds);
  // The condition is tested before each frame, so one that already holds costs no frame.
  while (!done()) {
    if (std::chrono::steady_clock::now() > deadline) {
      std::string recent;
      // Of 50 log lines this starts at 30; the size check keeps the unsigned subtraction from
      // wrapping on a short log.
      const size_t first = log_.lines.size() > 20 ? log_.lines.size() - 20 : 0;
      for (size_t i = first; i < log_.lines.size(); ++i) recent += "\n  " + log_.lines[i];
      ADD_FAILURE() << "waited in vain for " << what << " (scene " << Scene() << "); the log ends:" << recent;
      return false;
    }
    Frames(1);
    std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  return true;
}

std::vector<std::string> ShippedGameTest::Problems() {
  std::lock_guard lock(problemsMutex_);
  return problems_;
}

std::unique_ptr<platform::PreferenceStore> ShippedGameTest::StoredPreferences() {
  platform::Prefs().Commit();
  return platform::PreferenceStore::Open(data_ / "prefs.sqlite");
}

std::vector<nlohmann::json> ShippedGameTest::JsonLines(const std::string& fileName) const {
  std::vector<nlohmann::json> records;
  std::ifstream in(data_ / fileName);
  // A missing file yields no lines and so an empty result; a line that is not valid JSON throws.
  for (std::string line; std::getline(in, line);) records.push_back(nlohmann::json::parse(line));
  return records;
}

}  // namespace velkaro_test
