// Removed copies of a template go back to its pool and the next copy reuses them: a reused copy must start
// exactly as a fresh one, and a copy whose shape changed must not be reused.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"
#include "engine/core/TypeRegistry.h"

using namespace platform;
using velkaro_test::EngineTest;

namespace {

std::vector<std::string>* journal = nullptr;

class Effect : public Component {
public:
  float strength = 1;
  std::string label = "effect";
  TransformRef part;  // inside the template
  ObjectRef anchor;   // outside it
  int hits = 0;       // not fields: a copy starts with these defaults
  std::vector<int> seen;

  void Note(const std::string& event) {
    if (journal) journal->push_back(label + ":" + event);
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStarted() override { Note("started"); }
  void OnDestroyed() override { Note("destroyed"); }
  void Ping() { Note("ping"); }
  Routine Linger() {
    co_await WaitSeconds(0.5f);
    Note("lingered");
  }
};

class Extra : public Component {};

struct Registration {
  Registration() {
    types()
        .Add<Effect>("PoolEffect")
        .Field("strength", &Effect::strength)
        .Field("label", &Effect::label)
        .Field("part", &Effect::part)
        .Field("anchor", &Effect::anchor)
        .Op("Ping", &Effect::Ping)
        .Op("Linger", &Effect::Linger);
    types().Add<Extra>("PoolExtra");
  }
};
const Registration registration;

// A template with a child, and the copies made of it.
class CopyPoolTest : public EngineTest {
protected:
  void SetUp() override {
    journal = &events;
    anchor = &world().Create("Anchor");
    source = &world().CreateStaged("Puff", nullptr, World::kTemplates);
    source->SetTag("Effect");
    source->SetLayer(3);
    source->transform().SetLocalScale({2, 2, 2});
    SceneObject& spark = world().CreateStaged("Spark", source, World::kTemplates);
    spark.transform().SetLocalPosition({0, 1, 0});
    spark.SetActive(false);
    Effect& effect = source->Add<Effect>();
    effect.strength = 3;
    effect.label = "puff";
    effect.part = TransformRef(&spark.transform());
    effect.anchor = ObjectRef(anchor);
    spark.Add<Effect>().label = "spark";
  }
  void TearDown() override { journal = nullptr; }

  // Copies the template, wears the copy down as a run would, and removes it.
  void UseAndRemove() {
    SceneObject& copy = world().Copy(*source, Vec3(4, 0, 4));
    Effect& effect = *copy.Get<Effect>();
    Frames(1);
    effect.strength = 9;
    effect.label = "worn";
    effect.hits = 7;
    effect.seen = {1, 2, 3};
    effect.part = {};
    copy.SetName("renamed");
    copy.SetTag("Other");
    copy.FindChild("Spark")->SetActive(true);
    copy.FindChild("Spark")->transform().SetLocalPosition({5, 5, 5});
    copy.transform().SetLocalScale({1, 1, 1});
    effect.CallAfter("Ping", 0.2f);
    effect.StartRoutine("Linger");
    world().Destroy(copy);
    Frames(1);
  }

  void ExpectFresh(SceneObject& copy) {
    EXPECT_EQ(copy.name(), "Puff copy");
    EXPECT_EQ(copy.tag(), "Effect");
    EXPECT_EQ(copy.layer(), 3);
    EXPECT_EQ(copy.transform().position(), Vec3(4, 0, 4));
    EXPECT_EQ(copy.transform().localScale(), Vec3(2, 2, 2));
    ASSERT_EQ(copy.children().size(), 1u);
    SceneObject& spark = *copy.FindChild("Spark");
    EXPECT_FALSE(spark.activeSelf());
    EXPECT_EQ(spark.transform().position(), Vec3(4, 2, 4));  // the root's scale applies
    ASSERT_EQ(copy.components().size(), 1u);
    Effect& effect = *copy.Get<Effect>();
    EXPECT_FLOAT_EQ(effect.strength, 3);
    EXPECT_EQ(effect.label, "puff");
    EXPECT_EQ(effect.hits, 0);
    EXPECT_TRUE(effect.seen.empty());
    EXPECT_EQ(effect.part.get(), &spark.transform());  // into the copy, not the template
    EXPECT_EQ(effect.anchor.get(), anchor);
    EXPECT_EQ(world().FindAllByTag("Effect").size(), 1u);
    EXPECT_FALSE(world().FindAllByTag("Other").size());
  }

  std::vector<std::string> events;
  SceneObject* anchor = nullptr;
  SceneObject* source = nullptr;
};

TEST_F(CopyPoolTest, ReusedCopyStartsAsAFreshOne) {
  SceneObject& first = world().Copy(*source, Vec3(4, 0, 4));
  const SceneObject* storage = &first;
  ObjectRef old(&first);
  world().Destroy(first);
  Frames(1);
  UseAndRemove();
  events.clear();

  SceneObject& copy = world().Copy(*source, Vec3(4, 0, 4));
  EXPECT_EQ(&copy, storage);  // the pooled storage is taken again
  EXPECT_EQ(old.get(), nullptr);  // handles to the removed copy stay empty
  ExpectFresh(copy);
  Frames(40);  // the worn copy's timed call and routine ended with it
  EXPECT_EQ(events, (std::vector<std::string>{"puff:created", "puff:enabled", "puff:started"}));
}

TEST_F(CopyPoolTest, ReusedCopyTakesTheIdsAFreshCopyWould) {
  // The world hands out slots the same way whether the copy is reused or made anew, so ids (and what is
  // ordered by them) do not depend on pooling; a copy that gained a component is not pooled.
  auto idsAfterRemoval = [&](bool changeShape) {
    SceneObject& worn = world().Copy(*source);
    if (changeShape) worn.Add<Extra>();
    world().Destroy(worn);
    Frames(1);
    SceneObject& copy = world().Copy(*source);
    std::vector<uint32_t> slots{copy.id().index, copy.FindChild("Spark")->id().index};
    world().Destroy(copy);
    Frames(1);
    return slots;
  };
  std::vector<uint32_t> made = idsAfterRemoval(true);
  EXPECT_EQ(idsAfterRemoval(false), made);
}

TEST_F(CopyPoolTest, CopiesWhoseShapeChangedAreNotReused) {
  struct Change {
    const char* what;
    std::function<void(World&, SceneObject&)> apply;
  };
  const Change changes[] = {
      {"a component added", [](World&, SceneObject& copy) { copy.Add<Extra>(); }},
      {"a child added", [](World& w, SceneObject& copy) { w.Create("Stray", &copy); }},
      {"a child removed", [](World& w, SceneObject& copy) { w.Destroy(*copy.FindChild("Spark")); }},
      {"a child moved out", [](World&, SceneObject& copy) { copy.FindChild("Spark")->SetParent(nullptr); }},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    SceneObject& worn = world().Copy(*source, Vec3(4, 0, 4));
    change.apply(world(), worn);
    Frames(1);
    world().Destroy(worn);
    Frames(1);
    ExpectFresh(world().Copy(*source, Vec3(4, 0, 4)));
    for (SceneObject* root : world().Roots(world().activeScene())) {
      if (root != anchor) world().Destroy(*root);
    }
    Frames(1);
  }
}

// A dying car hands its wheels to its chassis: its objects are all still there, rearranged among themselves.
TEST_F(CopyPoolTest, ACopyRearrangedWithinItselfIsReusedAndLinkedAsTheTemplateIs) {
  SceneObject& car = world().CreateStaged("Car", nullptr, World::kTemplates);
  SceneObject& chassis = world().CreateStaged("Chassis", &car, World::kTemplates);
  chassis.transform().SetLocalPosition({0, 1, 0});
  world().CreateStaged("Wheel", &car, World::kTemplates).transform().SetLocalPosition({1, 0, 0});
  world().CreateStaged("Wheel", &car, World::kTemplates).transform().SetLocalPosition({-1, 0, 0});
  chassis.Add<Effect>();

  SceneObject& wrecked = world().Copy(car, Vec3(10, 0, 0));
  const SceneObject* rootStorage = &wrecked;
  for (ObjectId id : std::vector<ObjectId>(wrecked.children())) {
    SceneObject& child = *world().Resolve(id);
    if (child.name() != "Wheel") continue;
    child.SetParent(wrecked.FindChild("Chassis"), true);
  }
  world().Destroy(wrecked);
  Frames(1);
  // Freed storage would go to these.
  for (int i = 0; i < 8; ++i) world().Create("Decoy");

  SceneObject& copy = world().Copy(car, Vec3(20, 0, 0));
  EXPECT_EQ(&copy, rootStorage) << "the rearranged copy went back to the pool";
  ASSERT_EQ(copy.children().size(), 3u);
  EXPECT_TRUE(copy.FindChild("Chassis")->children().empty());
  std::vector<Vec3> wheels;
  for (ObjectId id : copy.children()) {
    SceneObject& child = *world().Resolve(id);
    if (child.name() == "Wheel") wheels.push_back(child.transform().position());
  }
  EXPECT_EQ(wheels, (std::vector<Vec3>{{21, 0, 0}, {19, 0, 0}}));
  EXPECT_NE(copy.FindChild("Chassis")->Get<Effect>(), nullptr);
  EXPECT_EQ(copy.FindChild("Chassis")->transform().position(), Vec3(20, 1, 0));
}

TEST_F(CopyPoolTest, TemplateChangedSincePoolingIsCopiedAnew) {
  UseAndRemove();
  world().CreateStaged("Smoke", source, World::kTemplates);
  SceneObject& copy = world().Copy(*source);
  EXPECT_EQ(copy.children().size(), 2u);
  EXPECT_NE(copy.FindChild("Smoke"), nullptr);
  EXPECT_EQ(copy.Get<Effect>()->part.get(), &copy.FindChild("Spark")->transform());
}

TEST_F(CopyPoolTest, RootsKeepTheirOrderThroughManyRemovals) {
  std::vector<SceneObject*> kept{anchor};
  for (int i = 0; i < 40; ++i) {
    SceneObject& copy = world().Copy(*source);
    if (i % 3 == 0) {
      kept.push_back(&copy);
    } else {
      world().Destroy(copy);
    }
    if (i % 5 == 0) Frames(1);
  }
  Frames(1);
  world().Copy(*source).SetParent(anchor);  // a root that became a child is no root
  SceneObject& last = world().Copy(*source);
  kept.push_back(&last);
  EXPECT_EQ(world().Roots(world().activeScene()), kept);
}

}  // namespace
