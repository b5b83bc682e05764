#pragma once
// The shipped game over its real assets, headless, as after a fresh install: the preference file,
// the desktop kits (ads simulator, analytics and publisher files, the reminder file) in a data folder
// of its own, and a recording device so that no browser starts and no download leaves the machine.
// Players act through taps that an input script carries, on buttons that must be on screen.
#include "support/GameTest.h"

#include "app/ProgramKits.h"
#include "app/PrefsCommitSystem.h"
#include "engine/audio/AudioSystem.h"
#include "engine/kits/fakes/FakeDeviceServices.h"

#include <nlohmann/json.hpp>

#include <filesystem>
#include <functional>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace velkaro_test {

/// Where Launch's privacy options fetch the policy from.
inline const std::string kPolicyAddress = "https://example.com/velkaro-chase/privacy-policy.txt";

class ShippedGameTest : public velkaro_test::GameTest {
protected:
  ShippedGameTest();
  ~ShippedGameTest() override;

  /// Loads `scene` as the program does at launch and runs its first frame.
  void Launch(const std::string& scene);
  const std::string& Scene() { return engine().scenes().activeSceneName(); }
  /// The object at `path` in the loaded scenes; null (and a failure) when there is none.
  platform::SceneObject* At(const std::string& path);
  /// The text of the UiText at `path`.
  std::string Text(const std::string& path);

  /// Taps the button at `path` as a player would: once no full-screen ad covers the game, it must be
  /// shown and be what a press at its centre reaches; the click itself is an input script's, as
  /// `velkaro --input-script` plays it.
  [[nodiscard]] bool Tap(const std::string& path);
  /// Plays the input script `text` from the next frame on, until it is done.
  void PlayScript(const std::string& text);
  /// Runs frames until `done` holds, giving the ads simulator's thread (real time) its turn;
  /// false (and a failure naming `what`) after `limitSeconds` of real time.
  [[nodiscard]] bool RunUntil(const std::function<bool()>& done, const std::string& what, double limitSeconds = 20);
  /// Runs frames until `scene` has taken over and drawn its first frame (the earliest a player acts).
  [[nodiscard]] bool WaitForScene(const std::string& scene) {
    if (!RunUntil([&] { return Scene() == scene; }, "scene " + scene)) return false;
    Frames(1);
    return true;
  }

  /// The player's car breaks down at once, and frames run until the game-over screen shows.
  [[nodiscard]] bool CrashToGameOver();

  /// The program quits (its quit steps run) and starts again over the same data folder: the objects
  /// it kept across scenes are gone, the kits and the class-wide state are those of a new process, and
  /// the preferences are read back from the file. Load a scene next.
  void Restart();

  /// The warnings and errors logged so far: scene data that reaches nothing, a missing clip, a failed load.
  std::vector<std::string> Problems();

  /// The preference file as a later launch reads it.
  std::unique_ptr<platform::PreferenceStore> StoredPreferences();
  /// The records of a JSON-lines file in the data folder; none when it does not exist.
  std::vector<nlohmann::json> JsonLines(const std::string& fileName) const;

  std::filesystem::path data_;
  platform::kits::FakeDeviceServices device_;
  std::optional<platform::app::ProgramKits> kits_;

private:
  void InstallKits();

  platform::app::PrefsCommitSystem prefsCommit_;
  std::mutex problemsMutex_;  // the ads simulator may log from its own thread
  std::vector<std::string> problems_;
  int problemListener_ = 0;
};

}  // namespace velkaro_test
