// Scene and template files from arbitrary bytes. What parses is built on a fresh engine that knows
// the engine's and the game's component types, the game's templates, and one type with a field of
// every kind. A file whose root holds "object" is loaded as a template and copied into the scene;
// anything else is loaded as a scene. A few frames follow. A failed load must leave the running
// scene as it was.
#include "app/Program.h"
#include "game/GameTypes.h"
#include "engine/anim/ClipFiles.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/base/Log.h"
#include "engine/core/Ref.h"
#include "engine/data/DataNode.h"
#include "engine/kits/Kits.h"
#include "engine/physics/PhysicsSystem.h"
#include "engine/physics/PhysicsTypes.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <string_view>
#include <vector>

#include <unistd.h>

namespace {

namespace fs = std::filesystem;
using namespace platform;
using velkaro_fuzz::Require;

struct FuzzAsset {};

struct Step {
  ObjectRef target;
  Vec3 offset{};
};

struct Group {
  std::vector<TransformRef> members;
  float rate = 1;
  std::vector<Step> steps;
};

// Named and shaped like the loader tests' component, so their fixtures make good seeds.
class Part : public Component {
public:
  bool flag = false;
  int count = 0;
  float speed = 1;
  std::string label;
  Vec2 gap{10, 20};
  Vec3 offset{};
  Color tint;
  LayerMask ground;
  AssetRef<FuzzAsset> asset;
  TransformRef inside;
  ObjectRef outside;
  Ref<Part> peer;
  std::vector<TransformRef> list;
  std::vector<int> counts;
  std::vector<std::string> labels;
  std::vector<Group> groups;
};

void RegisterFuzzTypes() {
  types().AddRecord<Step>("Step").Field("target", &Step::target).Field("offset", &Step::offset);
  types()
      .AddRecord<Group>("Group")
      .Field("members", &Group::members)
      .Field("rate", &Group::rate)
      .Field("steps", &Group::steps);
  types()
      .Add<Part>("Part")
      .Field("flag", &Part::flag)
      .Field("count", &Part::count)
      .Field("speed", &Part::speed)
      .Field("label", &Part::label)
      .Field("gap", &Part::gap)
      .Field("offset", &Part::offset)
      .Field("tint", &Part::tint)
      .Field("ground", &Part::ground)
      .Field("asset", &Part::asset)
      .Field("inside", &Part::inside)
      .Field("outside", &Part::outside)
      .Field("peer", &Part::peer)
      .Field("list", &Part::list)
      .Field("counts", &Part::counts)
      .Field("labels", &Part::labels)
      .Field("groups", &Part::groups);
}

bool Finite(Vec3 v) { return std::isfinite(v.x) && std::isfinite(v.y) && std::isfinite(v.z); }

// What the loader lets into a part's number fields is a finite number.
void CheckNumbers(const Part& part) {
  bool finite = std::isfinite(part.speed) && std::isfinite(part.gap.x) && std::isfinite(part.gap.y) &&
                Finite(part.offset) && std::isfinite(part.tint.r) && std::isfinite(part.tint.g) &&
                std::isfinite(part.tint.b) && std::isfinite(part.tint.a);
  for (const Group& group : part.groups) {
    finite = finite && std::isfinite(group.rate);
    for (const Step& step : group.steps) finite = finite && Finite(step.offset);
  }
  Require(finite, "number fields hold finite numbers");
}

// An assets folder of our own: the real layers and templates, plus the template under test.
fs::path MakeAssetsFolder() {
  fs::path folder = fs::temp_directory_path() / ("velkaro-fuzz-scene-" + std::to_string(::getpid()));
  fs::path real = VELKARO_ASSETS_DIR;
  fs::remove_all(folder);
  fs::create_directories(folder / "templates");
  fs::create_symlink(real / "layers.json", folder / "layers.json");
  for (const fs::directory_entry& entry : fs::directory_iterator(real / "templates")) {
    fs::create_symlink(entry.path(), folder / "templates" / entry.path().filename());
  }
  return folder;
}

const fs::path& Assets() {
  static const fs::path folder = [] {
    log::SetConsole(false);
    app::RegisterEngineTypes();
    Velkaro::RegisterGameTypes();
    RegisterFuzzTypes();
    anim::InstallClipLoader(VELKARO_ASSETS_DIR);
    render::InstallMaterialLoader(VELKARO_ASSETS_DIR);
    return MakeAssetsFolder();
  }();
  return folder;
}

constexpr const char* kInputName = "FuzzInput";
// Frames run after the load, so the components' first steps see the data too.
constexpr int kFrames = 3;

void LoadAsTemplate(Engine& engine, std::string_view text) {
  fs::path file = Assets() / "templates" / (std::string(kInputName) + ".json");
  std::ofstream(file, std::ios::binary).write(text.data(), std::streamsize(text.size()));
  size_t before = engine.world().liveObjects();
  std::string error;
  ObjectId root = engine.scenes().Template(kInputName, &error);
  fs::remove(file);
  if (root.empty()) {
    Require(!error.empty(), "a template that fails says why");
    Require(engine.world().liveObjects() == before, "a failed template leaves no live objects");
    return;
  }
  SceneObject* source = engine.world().Resolve(root);
  Require(source != nullptr, "a loaded template resolves");
  engine.world().Copy(*source);
}

void LoadAsScene(Engine& engine, std::string_view text) {
  size_t before = engine.world().liveObjects();
  if (engine.scenes().LoadFromText(kInputName, text)) {
    Require(engine.scenes().activeSceneName() == kInputName, "a loaded scene is the open one");
    for (const Part* part : engine.world().FindAll<Part>()) CheckNumbers(*part);
    return;
  }
  Require(engine.scenes().activeSceneName().empty(), "a failed load keeps the open scene");
  Require(engine.world().liveObjects() == before, "a failed load leaves no live objects");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  ParsedData parsed = ParseData(text);
  if (!parsed.ok) {
    Require(!parsed.error.empty() && parsed.errorLine >= 1, "a parse error says what and where");
    return 0;
  }
  // Every input starts from the same outside state, so a finding replays on its own.
  kits::ResetKits();
  InstallPrefs(PreferenceStore::InMemory());
  Engine engine({Assets(), 1});
  physics::PhysicsSystem physics(engine);
  engine.AddSystem(&physics);
  if (parsed.root.Find("object")) {
    LoadAsTemplate(engine, text);
  } else {
    LoadAsScene(engine, text);
  }
  engine.RunFrames(kFrames, 1.0f / 60.0f);
  engine.RemoveSystem(&physics);
  return 0;
}
