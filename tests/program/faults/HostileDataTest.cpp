// Scene data written to cheat or to crash the game: it is refused at load with the file and the line
// (and the object and field where there is one), and the open scene goes on.
#include <unistd.h>

#include <filesystem>
#include <fstream>

#include "FaultsTest.h"
#include "support/EngineTest.h"

namespace {

namespace fs = std::filesystem;

// A scratch assets folder: the tests write the files a scene needs before loading it.
fs::path NewAssetsFolder() {
  // mkdtemp writes the unique name over the six X's, so the pattern has to be a mutable string.
  // Each test gets a folder of its own, and tests running side by side cannot see each other's
  // scenes.
  std::string pattern = (fs::temp_directory_path() / "velkaro-hostile-XXXXXX").string();
  fs::path root = mkdtemp(pattern.data());
  fs::create_directories(root / "scenes");
  fs::create_directories(root / "templates");
  return root;
}

// Keeps one good scene, Elsewhere, open under an empty log. A refused load must then leave
// Elsewhere in place and add exactly one line.
class HostileDataTest : public velkaro_test::EngineTest {
protected:
  // The folder has to exist before the engine is built on it, so it is made in the base
  // initialiser, and its path is read back from the engine for assets_.
  HostileDataTest() : EngineTest(NewAssetsFolder().string()), assets_(engine().scenes().assets()) {
    faults_test::RegisterTypes();
    Write("scenes/Elsewhere.json", R"({"objects": [{"name": "Elsewhere"}]})");
    EXPECT_TRUE(engine().scenes().LoadNow("Elsewhere"));
    Frames(1);
    // ExpectRefused counts every line in the log, so whatever the set-up logged has to go first.
    log_.lines.clear();
  }
  ~HostileDataTest() override { fs::remove_all(assets_); }

  // The temporary stream closes at the end of the statement, so the text is on disk before any
  // load. It makes no folders: only scenes and templates exist.
  void Write(const std::string& file, const std::string& text) { std::ofstream(assets_ / file) << text; }

  // Loads `scene` and expects it refused with the one log line `error`, the open scene going on.
  void ExpectRefused(const std::string& scene, const std::string& error) {
    EXPECT_FALSE(engine().scenes().LoadNow(scene));
    // A frame runs before the checks, so that a scene change put off to the next frame would show
    // as well.
    Frames(1);
    // A failed ASSERT leaves only this helper, not the test, and skips the clear below; a later
    // case in a loop then also counts the lines left here.
    ASSERT_EQ(log_.lines.size(), 1u) << testing::PrintToString(log_.lines);
    EXPECT_EQ(log_.lines[0], error);
    EXPECT_NE(world().FindPath("Elsewhere"), nullptr);
    log_.lines.clear();
  }

  fs::path assets_;
};

TEST_F(HostileDataTest, ANegativeShopPriceIsRefused) {
  // The line breaks in this text matter: the negative price stands on its fourth line, which is
  // the line the error must name, and in the second item, hence items[1].
  Write("scenes/Shop.json", R"({"objects": [
    {"name": "Shop", "components": [
      {"type": "VKShop", "items": [{"lockState": 1, "price": 0},
                                   {"lockState": 0, "price": -2147483647}]}]}]})");
  ExpectRefused("Shop", "scenes/Shop.json:4 object Shop: field `items[1].price` must be at least 0, got -2147483647");
}

TEST_F(HostileDataTest, CountsTextsRatesAndTimesBeyondTheirBoundsAreRefused) {
  // Each value breaks one bound. The long text is 128 * 1024 = 131072 bytes, eight times the 16384
  // allowed.
  struct Case {
    const char* name;
    std::string component;  // on line 2 of the scene
    const char* error;      // after "scenes/<name>.json:2 object A: "
  } cases[] = {
      {"SceneryCount", R"({"type": "Scenery", "count": 1000000})", "field `count` must be between 0 and 2000, got 1000000"},
      {"LongText", R"({"type": "UiText", "text": ")" + std::string(128 * 1024, 'x') + "\"}",
       "field `text` must be at most 16384 bytes long, got 131072 bytes"},
      {"HugeFont", R"({"type": "UiText", "fontSize": 1e6})", "field `fontSize` must be between 0 and 400, got 1000000.0"},
      {"NegativeSpawnRate", R"({"type": "VKSpawnAroundObject", "spawnGroups": [{"spawnRate": -1}]})",
       "field `spawnGroups[0].spawnRate` must be between 0.1 and 3600, got -1"},
      {"ParticleFlood", R"({"type": "ParticleEmitter", "maxParticles": 1000000000})",
       "field `maxParticles` must be between 0 and 10000, got 1000000000"},
      {"BossTimeZero", R"({"type": "BossSpwaner", "spawnTime": 0})", "field `spawnTime` must be between 1 and 3600, got 0"},
  };
  for (const Case& c : cases) {
    // The checks fail inside the shared helper, so the trace is what tells which case it was.
    SCOPED_TRACE(c.name);
    Write("scenes/" + std::string(c.name) + ".json", "{\"objects\": [{\"name\": \"A\", \"components\": [\n" + c.component + "]}]}");
    ExpectRefused(c.name, "scenes/" + std::string(c.name) + ".json:2 object A: " + c.error);
  }
}

TEST_F(HostileDataTest, DataNestedTooDeeplyIsRefusedWhereTheNestingGoesTooFar) {
  const int kDeep = 1'000'000;
  Write("scenes/DeepField.json", "{\"objects\": [{\"name\": \"A\",\n \"position\": " + std::string(kDeep, '[') +
                                     std::string(kDeep, ']') + "}]}");
  ExpectRefused("DeepField", "scenes/DeepField.json:2 is not valid data: arrays and objects nest deeper than 256 levels");

  std::string children;
  for (int i = 0; i < 30'000; ++i) children += "{\"name\": \"C\", \"children\": [";
  children += "{\"name\": \"Leaf\"}";
  for (int i = 0; i < 30'000; ++i) children += "]}";
  Write("scenes/DeepChildren.json", "{\"objects\": [" + children + "]}");
  ExpectRefused("DeepChildren",
                "scenes/DeepChildren.json:1 is not valid data: arrays and objects nest deeper than 256 levels");
}

TEST_F(HostileDataTest, ALongChainOfTemplateCopiesIsRefused) {
  // T0 copies T1, T1 copies T2, and so on up to T20000, which copies nothing. The chain ends and
  // has no loop, so its length alone is the reason to refuse it.
  const int kChain = 20'000;
  for (int i = 0; i < kChain; ++i) {
    Write("templates/T" + std::to_string(i) + ".json",
          "{\"object\": {\"name\": \"T\",\n \"copyOf\": \"T" + std::to_string(i + 1) + "\"}}");
  }
  Write("templates/T" + std::to_string(kChain) + ".json", R"({"object": {"name": "T"}})");
  Write("scenes/Chain.json", "{\"objects\": [\n{\"name\": \"A\", \"copyOf\": \"T0\"}]}");
  EXPECT_FALSE(engine().scenes().LoadNow("Chain"));
  ASSERT_EQ(log_.lines.size(), 1u);
  EXPECT_EQ(log_.lines[0], "scenes/Chain.json:2 object A: field `copyOf` names the template \"T0\", which starts a "
                           "chain of more than 64 templates that each need the next one");
}

}  // namespace
