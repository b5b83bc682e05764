// Spawn groups around the player's car and the boss timer.
#include "game/flow/GameFlowTest.h"

using velkaro_test::GameFlowTest;

namespace {

class SpawningTest : public GameFlowTest {
protected:
  Velkaro::VKSpawnAroundObject& spawner() { return *controller().object().Get<Velkaro::VKSpawnAroundObject>(); }
  /// The group's copies in creation order, as their template names.
  std::vector<std::string> EnemyOrder() {
    std::vector<std::string> names;
    for (platform::SceneObject* root : world().Roots(world().activeScene())) {
      const std::string& name = root->name();
      if (name.rfind("Enemy", 0) == 0 && name.size() > 5 && name.ends_with(" copy")) {
        names.push_back(name.substr(0, name.size() - 5));
      }
    }
    return names;
  }
};

TEST_F(SpawningTest, GroupSpawnsAtOnceThenItsTemplatesInTurn) {
  LoadGamePlay();
  Seconds(2);
  EXPECT_TRUE(EnemyOrder().empty());  // nothing before the run
  controller().StartGame();
  Frames(1);
  EXPECT_EQ(EnemyOrder(), (std::vector<std::string>{"EnemyA"}));
  Seconds(0.9f);
  EXPECT_EQ(EnemyOrder().size(), 1u);
  Seconds(2.3f);  // spawnRate 1
  EXPECT_EQ(EnemyOrder(), (std::vector<std::string>{"EnemyA", "EnemyB", "EnemyC", "EnemyA"}));
}

TEST_F(SpawningTest, ZeroRateSpawnsEveryFrame) {
  LoadGamePlay();
  spawner().spawnGroups[0].spawnRate = 0;
  controller().StartGame();
  Frames(7);
  EXPECT_EQ(EnemyOrder().size(), 7u);
}

TEST_F(SpawningTest, CopiesLandWithinTheGroupDistanceFacingTheCentre) {
  LoadGamePlay();
  spawner().spawnGroups[0].spawnRate = 0;
  controller().StartGame();
  player().transform().SetPosition({4, 0, -3});
  Frames(200);
  platform::Vec3 centre = player().transform().position();
  int checked = 0;
  for (platform::SceneObject* root : world().Roots(world().activeScene())) {
    if (root->name().rfind("Enemy", 0) != 0) continue;
    platform::Transform& copy = root->transform();
    platform::Vec3 toCentre = centre - copy.position();
    float distance = glm::length(platform::Vec2(toCentre.x, toCentre.z));
    EXPECT_GE(distance, 10 - 1e-3f);
    EXPECT_LE(distance, 20 + 1e-3f);
    EXPECT_GT(glm::dot(copy.forward(), glm::normalize(toCentre)), 0.9999f);
    EXPECT_NEAR(copy.eulerAngles().x, 0, 1e-3);
    EXPECT_NEAR(copy.eulerAngles().z, 0, 1e-3);
    // No ground under it: the copy keeps the height of its centre.
    EXPECT_NEAR(copy.position().y, centre.y, 1e-4);
    ++checked;
  }
  EXPECT_EQ(checked, 200);
}

TEST_F(SpawningTest, BossesKeepTheSceneTimerAndWaitForTheRun) {
  LoadGamePlay();
  Seconds(4);  // the attempt at 3 s finds no run
  EXPECT_TRUE(CopiesOf("Boss").empty());
  controller().StartGame();
  player().transform().SetPosition({20, 0, 20});
  Seconds(1.9f);  // the timer counts from the scene's start: the next attempt is at 6 s, not 7 s
  EXPECT_TRUE(CopiesOf("Boss").empty());
  Seconds(0.2f);
  ASSERT_EQ(CopiesOf("Boss").size(), 1u);
  platform::Vec3 offset = CopiesOf("Boss").front()->transform().position() - platform::Vec3(20, 0, 20);
  EXPECT_NEAR(glm::length(offset), 5, 1e-4);  // spawnGap (5, 5)
  Seconds(3);
  EXPECT_EQ(CopiesOf("Boss").size(), 2u);
}

}  // namespace
