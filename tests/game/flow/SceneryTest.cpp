// The scenery around the player in the shipped run scene: a fixed pool without colliders that keeps
// around the point it follows however far that goes, and leaves out a template that could touch play.
#include "support/ShippedGameTest.h"

#include "game/flow/Scenery.h"
#include "engine/physics/Collider.h"

namespace {

using platform::SceneObject;
using Velkaro::Scenery;

class SceneryTest : public velkaro_test::ShippedGameTest {
protected:
  Scenery& Shipped() {
    Scenery* scenery = world().FindAll<Scenery>().empty() ? nullptr : world().FindAll<Scenery>().front();
    EXPECT_NE(scenery, nullptr) << "the run scene carries scenery";
    return *scenery;
  }
  // Moves `mover` by `step` per frame, `frames` times.
  void Drive(SceneObject& mover, platform::Vec3 step, int frames) {
    for (int i = 0; i < frames; ++i) {
      mover.transform().SetPosition(mover.transform().position() + step);
      Frames(1);
    }
  }
};

TEST_F(SceneryTest, APoolWithoutCollidersStaysAroundItsCentreWithoutGrowing) {
  Launch("GamePlay");
  Scenery& scenery = Shipped();
  ASSERT_EQ(scenery.Placed().size(), size_t(scenery.count));
  EXPECT_EQ(scenery.object().GetInChildren<platform::Collider>(), nullptr) << "decoration never touches play";

  SceneObject& mover = world().Create("Mover");
  scenery.center = mover.transform();
  Frames(1);
  const size_t objects = world().liveObjects();
  Drive(mover, {0, 0, 1.5f}, 400);   // 600 units ahead
  Drive(mover, {1.5f, 0, 0}, 200);   // then 300 to the right
  EXPECT_EQ(world().liveObjects(), objects) << "pieces move, none are made";
  const platform::Vec3 centre = mover.transform().position() + scenery.offset;
  // Every piece was left behind at least once on the way and came back ahead.
  for (const platform::ObjectRef& ref : scenery.Placed()) {
    ASSERT_NE(ref.get(), nullptr);
    const platform::Vec3 at = ref->transform().position();
    EXPECT_LE(glm::length(platform::Vec2(at.x - centre.x, at.z - centre.z)), scenery.radius + 1e-3f);
  }
}

TEST_F(SceneryTest, ATemplateWithAColliderIsLeftOutAndSaidSo) {
  Launch("GamePlay");
  const platform::ObjectId rock = engine().scenes().Template("Rock");
  const platform::ObjectId tuft = engine().scenes().Template("SceneryTuft");
  ASSERT_TRUE(world().Resolve(rock) && world().Resolve(tuft));
  SceneObject& holder = world().Create("More scenery");
  holder.SetActive(false);  // the pool is made when its object first becomes active
  Scenery& scenery = holder.Add<Scenery>();
  scenery.pieces = {world().Resolve(rock)->transform(), world().Resolve(tuft)->transform()};
  scenery.count = 30;
  holder.SetActive(true);
  EXPECT_EQ(scenery.Placed().size(), 30u);
  EXPECT_EQ(holder.GetInChildren<platform::Collider>(), nullptr);
  const std::vector<std::string> problems = Problems();
  EXPECT_TRUE(std::any_of(problems.begin(), problems.end(), [](const std::string& line) {
    return line.find("More scenery: Scenery `pieces[0]` \"Rock\" has a collider") != std::string::npos;
  })) << ::testing::PrintToString(problems);
}

}  // namespace
