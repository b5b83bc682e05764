// Pickups and hits show their value where they happen, for a moment.
#include "support/ShippedGameTest.h"

#include "engine/render/scene/TextMesh.h"
#include "game/vehicles/Car.h"

namespace {

class ValuePopTest : public velkaro_test::ShippedGameTest {
protected:
  // The texts of the pops on show; `shown` gathers their objects.
  std::vector<std::string> Pops(std::vector<platform::ObjectRef>* shown = nullptr) {
    std::vector<std::string> pops;
    for (auto* text : world().FindAll<platform::render::TextMesh>()) {
      platform::SceneObject* pop = text->object().parent();
      if (pop && pop->name() == "ValuePop copy" && text->object().activeInHierarchy()) {
        pops.push_back(text->text);
        if (shown) shown->push_back(platform::ObjectRef(*pop));
      }
    }
    return pops;
  }
  // Drops a copy of the template `name` on the player's car.
  void DropOnPlayer(const std::string& name) {
    platform::SceneObject* player = world().FindByTag("Player");
    ASSERT_NE(player, nullptr);
    platform::SceneObject* source = world().Resolve(engine().scenes().Template(name));
    ASSERT_NE(source, nullptr) << name;
    world().Copy(*source, player->transform().position());
  }
};

TEST_F(ValuePopTest, ACoinShowsItsValueAndAnObstacleItsDamageThenTheyGo) {
  Launch("GamePlay");
  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  Seconds(1.5f);
  DropOnPlayer("CoinItem");
  Frames(3);
  EXPECT_EQ(Pops(), std::vector<std::string>{"+10"});
  world().FindByTag("Player")->Get<Velkaro::Car>()->health = 1000;  // outlives the rock, so time keeps its pace
  DropOnPlayer("Rock");
  Frames(3);
  std::vector<platform::ObjectRef> shown;
  std::vector<std::string> pops = Pops(&shown);
  EXPECT_NE(std::find(pops.begin(), pops.end(), "-1"), pops.end()) << ::testing::PrintToString(pops);
  EXPECT_EQ(std::count(pops.begin(), pops.end(), "-1"), 1) << "one pop per hit, not per step inside";
  Seconds(2);
  for (const platform::ObjectRef& pop : shown) EXPECT_EQ(pop.get(), nullptr) << "a pop shows only for a moment";
}

}  // namespace
