#pragma once
// Loads scenes and templates by name from the assets folder: "scenes/<Name>.json" and
// "templates/<Name>.json". A scene load replaces the open scene at the end of the frame; a
// background load parses on a worker thread and takes over once done and allowed to.
// A load that fails logs one error naming file, line, object path and field; the running
// scene goes on.
#include "engine/base/ObjectId.h"
#include "engine/data/DataNode.h"
#include "engine/data/FileText.h"

#include <atomic>
#include <filesystem>
#include <future>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <string_view>

namespace platform {

class World;
class LoadContext;

/// Progress of a background load, shared with the component that asked for it.
struct SceneLoad {
  std::string name;
  /// 0 at the request, 0.5 once the file is read, 0.9 while waiting to take over, 1 when active.
  float progress = 0;
  /// The new scene takes over only while this is true.
  bool allowActivation = true;
  /// The new scene is active (or the load failed).
  bool done = false;
  /// Empty, or why the load failed.
  std::string error;
};

class SceneDirector {
public:
  SceneDirector(World& world, std::filesystem::path assets);
  ~SceneDirector();

  const std::filesystem::path& assets() const { return assets_; }
  /// Name of the scene that is open.
  const std::string& activeSceneName() const { return activeName_; }

  /// Replaces the open scene at once (start-up, tools, tests). Returns false, logging why, when it fails.
  bool LoadNow(std::string_view name);
  /// Replaces the open scene at the end of this frame.
  void Load(std::string_view name);
  /// Starts loading in the background; the scene takes over at the end of a frame once parsed and allowed.
  std::shared_ptr<SceneLoad> LoadInBackground(std::string_view name);
  /// Makes background loads take at least `seconds` of real time (slow devices, tests).
  void SetMinimumLoadSeconds(float seconds) { minimumLoadSeconds_ = seconds; }
  /// When set (the default, for reproducible headless runs), the first frame that checks a background
  /// load waits for its file to be read; the window clears it so frames never wait on the disk.
  void SetWaitForReads(bool wait) { waitForReads_ = wait; }

  /// Root of the template `name`, loading it on first use; empty (and an error in `error`) when it fails.
  ObjectId Template(std::string_view name, std::string* error = nullptr);
  /// Builds a scene from text instead of a file (tests, tools); replaces the open scene at once.
  bool LoadFromText(std::string_view name, std::string_view text);

  /// Applies a pending switch; the engine calls it at the end of every frame.
  void EndFrame(double realTime);

private:
  struct Background {
    std::shared_ptr<SceneLoad> load;
    std::future<std::optional<std::string>> text;
    double startedAt = -1;
  };

  /// Names layers from "<assets>/layers.json": {"8": "Ground", "9": "Car", "skippedByDefaultCasts": ["Item"]}.
  void LoadLayerNames();
  void SkipLayersInDefaultCasts(const DataNode& names);
  bool Switch(std::string_view name, std::string_view text);
  ObjectId LoadTemplate(std::string_view name, LoadContext& from, int line);
  void Prepare(LoadContext& ctx);
  std::filesystem::path ScenePath(std::string_view name) const;

  World& world_;
  std::filesystem::path assets_;
  std::string activeName_;
  std::optional<std::string> pending_;
  std::optional<Background> background_;
  std::map<std::string, ObjectId, std::less<>> templates_;
  std::set<std::string, std::less<>> loadingTemplates_;
  bool chainTooLong_ = false;  // a template chain beyond the limit failed the load under way
  float minimumLoadSeconds_ = 0;
  bool waitForReads_ = true;
};

}  // namespace platform
