// Scene files that name an asset that does not exist: one clear error with the file, the line, the
// object and the field. A missing template leaves the scene unbuilt and the open one running; a missing
// clip leaves the reference empty and the scene plays on without it.
#include "FaultsTest.h"

#include "engine/anim/Animator.h"
#include "engine/anim/ClipFiles.h"
#include "support/EngineTest.h"

namespace {

class SceneAssetTest : public velkaro_test::EngineTest {
protected:
  SceneAssetTest() : EngineTest(VELKARO_TEST_FIXTURES) {
    faults_test::RegisterTypes();
    platform::anim::InstallClipLoader(VELKARO_TEST_FIXTURES);
    EXPECT_TRUE(engine().scenes().LoadNow("Elsewhere"));
    Frames(1);
    log_.lines.clear();
  }
};

TEST_F(SceneAssetTest, AMissingTemplateFailsTheLoadAndSaysWhere) {
  EXPECT_FALSE(engine().scenes().LoadNow("MissingTemplate"));
  Frames(1);
  ASSERT_EQ(log_.lines.size(), 1u) << testing::PrintToString(log_.lines);
  EXPECT_EQ(log_.lines[0],
            "scenes/MissingTemplate.json:7 object Controller: field `spawnGroups[0].spawnObjects[1]` names the template "
            "\"NoSuchRock\", but templates/NoSuchRock.json cannot be read");
  EXPECT_EQ(engine().scenes().activeSceneName(), "Elsewhere");
  EXPECT_NE(world().FindPath("Elsewhere"), nullptr) << "the open scene goes on";
  EXPECT_EQ(world().FindPath("Controller"), nullptr);
}

TEST_F(SceneAssetTest, AMissingClipIsReportedWhereTheSceneNamesItAndPlaysAsNothing) {
  ASSERT_TRUE(engine().scenes().LoadNow("MissingClip"));
  Frames(1);
  EXPECT_EQ(log_.Count("scenes/MissingClip.json:7 object Car/Body: field `states[1].clip` names \"NoSuchClip\""), 1)
      << testing::PrintToString(log_.lines);

  size_t before = log_.lines.size();
  auto& animator = *world().FindPath("Car/Body")->Get<platform::anim::Animator>();
  for (int i = 0; i < 3; ++i) {
    animator.Play("Skid");
    Frames(10);
    animator.Play("Move");
    Frames(10);
  }
  EXPECT_EQ(log_.lines.size(), before) << "playing the state again says nothing more: " << log_.lines.back();
}

}  // namespace
