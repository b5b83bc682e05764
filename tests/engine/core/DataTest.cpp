// Scene and template files, template copies with handle remapping, and load errors.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"

#include <fstream>

using namespace platform;
using velkaro_test::EngineTest;

namespace {

// A record nested in a component's list, so its handles sit two levels deep and loading and
// copying must reach them there.
struct Group {
  std::vector<TransformRef> members;
  float rate = 1;
};

// Holds a field of each kind the tests load. Its defaults matter: gap starts at 10, 20 so a value
// from the file shows, while offset is left out of the file to show that the default stays.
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
  TransformRef inside;
  ObjectRef outside;
  Ref<Part> peer;
  std::vector<TransformRef> list;
  std::vector<Group> groups;
};

// The constructor runs while the namespace-scope object below is initialised, before a test body
// loads a scene. The strings are the keys that scene files use and error messages quote, so
// renaming one means changing the fixtures and expected messages too.
struct Registration {
  Registration() {
    types().AddRecord<Group>("Group").Field("members", &Group::members).Field("rate", &Group::rate);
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
        .Field("inside", &Part::inside)
        .Field("outside", &Part::outside)
        .Field("peer", &Part::peer)
        .Field("list", &Part::list)
        .Field("groups", &Part::groups);
    layers().SetName(8, "Ground");
  }
};
const Registration registration;

class DataTest : public EngineTest {};

TEST_F(DataTest, SceneFileSetsEveryKindOfField) {
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  EXPECT_EQ(engine().scenes().activeSceneName(), "Fields");
  SceneObject* car = GetWorld().FindPath("Car");
  ASSERT_NE(car, nullptr);
  Part* part = car->Get<Part>();
  ASSERT_NE(part, nullptr);
  EXPECT_TRUE(part->flag);
  EXPECT_EQ(part->count, 3);
  EXPECT_FLOAT_EQ(part->speed, 2.5f);
  EXPECT_EQ(part->label, "fast");
  EXPECT_EQ(part->gap, Vec2(1, 2));  // set by data
  EXPECT_EQ(part->offset, Vec3(0, 0, 0));  // constructor default kept
  EXPECT_EQ(part->tint, (Color{1, 0, 0, 1}));
  EXPECT_TRUE(part->ground.Contains(8));
  EXPECT_FALSE(part->ground.Contains(0));
  // Handles are checked by the address they resolve to, so an equal-looking object elsewhere in
  // the scene would not pass.
  EXPECT_EQ(part->inside.get(), &GetWorld().FindPath("Car/Base/Wheel")->transform());
  EXPECT_EQ(part->outside.get(), GetWorld().FindPath("Camera"));
  EXPECT_EQ(part->peer.get(), GetWorld().FindPath("Camera")->Get<Part>());
  ASSERT_EQ(part->groups.size(), 1u);
  EXPECT_EQ(part->groups[0].members.size(), 2u);
  EXPECT_FLOAT_EQ(part->groups[0].rate, 0.5f);
  EXPECT_EQ(car->tag(), "Player");
  // The angle is read back from the transform's rotation, so it is compared within a tolerance.
  EXPECT_NEAR(car->transform().eulerAngles().y, 90, 1e-3);
  EXPECT_FALSE(GetWorld().FindPath("Hidden")->activeSelf());
}

// The registration above names only layer 8, so 9 has to be named by the data the engine loads.
TEST_F(DataTest, LayerNamesComeFromTheAssetsFolder) { EXPECT_EQ(layers().Find("Car"), 9); }

TEST_F(DataTest, TheLayersFileNamesTheLayersThatCastsWithoutAMaskPassThrough) {
  // Constructing a second director is enough to read that folder's layers file into the shared
  // table. The mask is copied out before layer 10 is put back, and the checks run on the copy, so
  // later tests find layer 10 as usual.
  SceneDirector skipping(GetWorld(), std::filesystem::path(VELKARO_TEST_FIXTURES) / "skipping");
  const LayerMask seen = layers().DefaultRayMask();
  layers().SetSkippedByDefaultCasts(10, false);  // the table is the process's
  EXPECT_FALSE(seen.Contains(10));
  EXPECT_TRUE(seen.Contains(9));
  EXPECT_FALSE(seen.Contains(layers().ignoreRayCasts()));
  EXPECT_TRUE(log_.Contains("layers.json:2 `skippedByDefaultCasts` names no layer")) << log_.lines.size();
}

// A handle to something under the copied root moves to its counterpart in the copy; one pointing
// elsewhere keeps its target. The group's list holds one of each: the first member becomes the
// copy's own Base, the second still names the scene's Camera.
TEST_F(DataTest, CopyRemapsHandlesIntoTheCopyAndKeepsOthers) {
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  SceneObject& source = *GetWorld().FindPath("Car");
  SceneObject& copy = GetWorld().Copy(source, Vec3(5, 0, 5));
  EXPECT_EQ(copy.name(), "Car copy");
  EXPECT_EQ(copy.transform().position(), Vec3(5, 0, 5));
  Part* part = copy.Get<Part>();
  EXPECT_EQ(part->inside.get(), &copy.FindChild("Base/Wheel")->transform());
  EXPECT_EQ(part->outside.get(), GetWorld().FindPath("Camera"));
  EXPECT_EQ(part->groups[0].members[0].get(), &copy.FindChild("Base")->transform());
  EXPECT_EQ(part->groups[0].members[1].get(), &GetWorld().FindPath("Camera")->transform());
  EXPECT_EQ(part->count, 3);
  EXPECT_NEAR(copy.transform().eulerAngles().y, 90, 1e-3);  // the template's own rotation
  // The copy is independent of its template.
  part->count = 9;
  EXPECT_EQ(source.Get<Part>()->count, 3);
}

// The template is not found by tag, so the count is 1 for the placed enemy and 3 after two copies.
// Asking for the template by name again must return the same id, not load a second one.
TEST_F(DataTest, TemplateFilesLoadOnceAndCopiesGetTheirOwnParts) {
  ASSERT_TRUE(engine().scenes().LoadNow("UsesTemplate"));
  Part* spawner = GetWorld().FindPath("Spawner")->Get<Part>();
  SceneObject* tmpl = spawner->outside.get();
  ASSERT_NE(tmpl, nullptr);
  EXPECT_FALSE(tmpl->activeInHierarchy());  // templates never take steps
  EXPECT_EQ(GetWorld().FindAllByTag("Enemy").size(), 1u);  // the copy placed by the scene file
  SceneObject& a = GetWorld().Copy(*tmpl);
  SceneObject& b = GetWorld().Copy(*tmpl);
  EXPECT_EQ(GetWorld().FindAllByTag("Enemy").size(), 3u);
  EXPECT_EQ(a.Get<Part>()->inside.get(), &a.FindChild("Body")->transform());
  EXPECT_EQ(b.Get<Part>()->inside.get(), &b.FindChild("Body")->transform());
  EXPECT_EQ(engine().scenes().Template("Enemy"), tmpl->id());
  // The placed copy in the scene file is a full copy too.
  SceneObject* placed = GetWorld().FindPath("PlacedEnemy");
  ASSERT_NE(placed, nullptr);
  EXPECT_EQ(placed->Get<Part>()->inside.get(), &placed->FindChild("Body")->transform());
}

// The handles are resolved anew at each use, so they can be asked after the load whether their
// objects still live; a plain pointer to the spawner would dangle.
TEST_F(DataTest, KeptObjectSurvivesASceneLoad) {
  ASSERT_TRUE(engine().scenes().LoadNow("UsesTemplate"));
  ObjectRef music(GetWorld().FindPath("Music"));
  ObjectRef spawner(GetWorld().FindPath("Spawner"));
  ASSERT_TRUE(music);
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  EXPECT_TRUE(music);
  EXPECT_FALSE(spawner);
  EXPECT_EQ(GetWorld().FindByTag("Music"), music.get());
}

// Load only records the request. The car must live until the frame has run, so that code in the
// middle of a frame keeps its objects.
TEST_F(DataTest, LoadRequestedDuringAFrameSwitchesAtItsEnd) {
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  ObjectRef car(GetWorld().FindPath("Car"));
  engine().scenes().Load("UsesTemplate");
  EXPECT_TRUE(car);
  Frames(1);
  EXPECT_FALSE(car);
  EXPECT_EQ(engine().scenes().activeSceneName(), "UsesTemplate");
}

TEST_F(DataTest, BackgroundLoadReportsProgressAndWaitsForActivation) {
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  auto load = engine().scenes().LoadInBackground("UsesTemplate");
  // Activation is held back before the first frame runs, or the scene could switch as soon as it
  // was ready.
  load->allowActivation = false;
  // The frame limit ends the loop if loading stalls. Progress stops at 0.9 while activation is
  // withheld and reaches 1 only with the switch.
  for (int i = 0; i < 200 && load->progress < 0.9f; ++i) Frames(1);
  EXPECT_FLOAT_EQ(load->progress, 0.9f);
  EXPECT_FALSE(load->done);
  EXPECT_EQ(engine().scenes().activeSceneName(), "Fields");
  load->allowActivation = true;
  Frames(1);
  EXPECT_TRUE(load->done);
  EXPECT_FLOAT_EQ(load->progress, 1.0f);
  EXPECT_EQ(engine().scenes().activeSceneName(), "UsesTemplate");
}

// At 0.9 s the one-second minimum has not passed; at 1.1 s it has, and the load must be done.
TEST_F(DataTest, SlowBackgroundLoadTakesItsMinimumTime) {
  engine().scenes().SetMinimumLoadSeconds(1.0f);
  auto load = engine().scenes().LoadInBackground("Fields");
  Seconds(0.9f);
  EXPECT_FALSE(load->done);
  Seconds(0.2f);
  EXPECT_TRUE(load->done) << load->progress << " " << load->error;
}

TEST_F(DataTest, AKeyGivenTwiceFailsTheLoad) {
  // Read twice, the longer second list would grow under the references the first reading left.
  const char* text = R"({"objects": [
    {"name": "A", "components": [{"type": "Part", "list": [{"ref": "A"}],
      "list": [{"ref": "A"}, {"ref": "A"}, {"ref": "A"}]}]}]})";
  EXPECT_FALSE(engine().scenes().LoadFromText("Twice", text));
  EXPECT_TRUE(log_.Contains("scenes/Twice.json:3 is not valid data: the key \"list\" appears twice in one object"))
      << (log_.lines.empty() ? "(no log)" : log_.lines.back());
}

// 1e39 is a valid double but exceeds the largest float, about 3.4e38, and would become infinite if
// narrowed. 18446744073709551615 is 2^64 - 1, far beyond an int. Each must be refused with a
// message naming the field.
TEST_F(DataTest, NumbersOutOfTheFieldsRangeAreRefused) {
  struct Case {
    const char* field;
    const char* message;
  } cases[] = {
      {R"("speed": 1e39)", "field `speed` expects a number, got 1e+39"},
      {R"("offset": [0, -1e300, 0])", "field `offset` expects [x, y, z], got an array"},
      {R"("tint": [1, 1, 1, 1e39])", "field `tint` expects [r, g, b] or [r, g, b, a]"},
      {R"("count": 18446744073709551615)", "field `count` expects an integer"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.field);
    // Cleared for each case, so that a message left by an earlier one cannot satisfy the check.
    log_.lines.clear();
    std::string text = std::string(R"({"objects": [{"name": "A", "components": [{"type": "Part", )") + c.field + "}]}]}";
    EXPECT_FALSE(engine().scenes().LoadFromText("Far", text));
    EXPECT_TRUE(log_.Contains(c.message)) << (log_.lines.empty() ? "(no log)" : log_.lines.back());
  }
  // A layer number that would wrap to a small one when narrowed.
  EXPECT_FALSE(engine().scenes().LoadFromText("Far", R"({"objects": [{"name": "A", "layer": 4294967299}]})"));
  EXPECT_TRUE(log_.Contains("field `layer` expects a layer name from layers.json or 0..31, got 4294967299"));
}

// Each row pairs a scene with the part of the log line it must produce: file, line, path of the
// object and field. The last row names a scene that cannot be loaded at all, so its message has no
// line or object.
TEST_F(DataTest, BadFilesFailWithFileLineObjectAndField) {
  struct Case {
    const char* scene;
    const char* message;
  } cases[] = {
      {"BadSyntax", "scenes/BadSyntax.json:5 is not valid data"},
      {"BadType", "scenes/BadType.json:5 object Root: field `type` names an unknown component type \"Nope\""},
      {"BadField", "scenes/BadField.json:5 object Root/Child: field `sped` is not a field of Part"},
      {"BadValue", "scenes/BadValue.json:5 object Root: field `count` expects an integer, got \"abc\""},
      {"BadRef", "scenes/BadRef.json:5 object Root: field `outside` refers to \"Missing\", which is not an object"},
      {"BadTemplate", "scenes/BadTemplate.json:5 object Root: field `outside` names the template \"Nowhere\""},
      {"BadLayer", "scenes/BadLayer.json:5 object Root: field `ground` names an unknown layer \"Sky\""},
      {"BadKey", "scenes/BadKey.json:3 object Root: unknown key `colour`"},
      {"Missing", "scene \"Missing\" cannot be loaded"},
  };
  ASSERT_TRUE(engine().scenes().LoadNow("Fields"));
  // Counted after the good scene is loaded. A failed load must bring the count back to this
  // number, so half-built objects may not stay behind.
  size_t before = GetWorld().liveObjects();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.scene);
    log_.lines.clear();
    EXPECT_FALSE(engine().scenes().LoadNow(c.scene));
    EXPECT_TRUE(log_.Contains(c.message)) << (log_.lines.empty() ? "(no log)" : log_.lines.back());
    // The running scene goes on untouched.
    EXPECT_EQ(engine().scenes().activeSceneName(), "Fields");
    EXPECT_EQ(GetWorld().liveObjects(), before);
    EXPECT_NE(GetWorld().FindPath("Car"), nullptr);
  }
}

}  // namespace
