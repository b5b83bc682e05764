// A run in the window: the shop, the player's car and the enemies on the road with the score above
// them, and the game-over screen.
#include "ShotTest.h"

#include "engine/render/scene/MeshRenderer.h"
#include "game/vehicles/Car.h"

#include <sstream>

namespace {

using platform::SceneObject;
using platform::render::MeshRenderer;
using platform::ui::PixelRect;

// A car's painted body as the main camera sees it.
struct SeenBody {
  MeshRenderer* renderer = nullptr;
  PixelRect rect;
  platform::Color paint;
};

class RunShotsTest : public shots_test::ShotTest {
protected:
  SceneObject* Player() { return world().FindByTag("Player"); }

  // The body of `car` when all of it projects inside the window.
  std::optional<SeenBody> Seen(const SceneObject& car) {
    SceneObject* body = car.FindChild("Base/Chassis/Body");
    auto* renderer = body ? body->Get<MeshRenderer>() : nullptr;
    if (!renderer || !renderer->enabled() || renderer->currentMaterials().empty()) return std::nullopt;
    std::optional<PixelRect> rect = ProjectedBox(*body);
    if (!rect) return std::nullopt;
    const platform::Color paint =
        platform::render::FromRender(renderer->currentMaterials().front()->GetColor(platform::render::kColorProperty));
    return SeenBody{renderer, *rect, paint};
  }
  // The enemies' bodies inside the window.
  std::vector<SeenBody> SeenEnemies() {
    std::vector<SeenBody> seen;
    for (Velkaro::Car* car : world().FindAll<Velkaro::Car>()) {
      if (&car->object() == Player() || !car->object().activeInHierarchy()) continue;
      if (std::optional<SeenBody> body = Seen(car->object())) seen.push_back(*body);
    }
    return seen;
  }
  // Whether `body` covers much of where it projects in its own paint; says its numbers in `numbers`.
  static bool Drawn(const SeenBody& body, const Pair& shots, std::string& numbers) {
    const int painted = PaintPixels(shots, body.rect, body.paint);
    const float area = body.rect.width * body.rect.height;
    std::ostringstream out;
    out << painted << " pixels of its paint in a " << body.rect.width << "x" << body.rect.height << " box at ("
        << body.rect.x << ", " << body.rect.y << "); ";
    numbers += out.str();
    return painted > 0.15f * area;
  }
};

TEST_F(RunShotsTest, ShopRunWithCarsAndScoreThenGameOver) {
  Launch("GamePlay");
  Seconds(0.5f);
  ExpectNotBlank(Shot());
  ExpectTextDrawn("CanvasShop/Base/Title");
  ExpectTextDrawn("CanvasShop/Base/Select/Text");

  ASSERT_TRUE(Tap("CanvasShop/Base/Select"));
  ASSERT_TRUE(RunUntil([&] { return Player() != nullptr; }, "the player's car"));
  Seconds(2);
  ASSERT_TRUE(RunUntil([&] { return !SeenEnemies().empty(); }, "an enemy car in view"));

  std::optional<SeenBody> player = Seen(*Player());
  ASSERT_TRUE(player) << "the player's car is in view";
  EXPECT_GT(player->paint.r, 2 * player->paint.g) << "the Sportster is red";
  const std::vector<SeenBody> enemies = SeenEnemies();
  std::vector<platform::Component*> bodies{player->renderer};
  for (const SeenBody& enemy : enemies) bodies.push_back(enemy.renderer);
  const Pair shots = ShotsWithout(bodies);
  ExpectNotBlank(shots.shown);
  std::string numbers;
  EXPECT_TRUE(Drawn(*player, shots, numbers)) << "the player's car: " << numbers;
  numbers.clear();
  const bool anEnemy = std::any_of(enemies.begin(), enemies.end(),
                                   [&](const SeenBody& enemy) { return Drawn(enemy, shots, numbers); });
  EXPECT_TRUE(anEnemy) << enemies.size() << " enemies in view: " << numbers;
  ExpectTextDrawn("CanvasGame/ScoreText");

  Velkaro::Car* car = Player()->Get<Velkaro::Car>();
  ASSERT_TRUE(car);
  car->ChangeHealth(-car->health);
  ASSERT_TRUE(RunUntil([&] {
    SceneObject* over = world().FindPath("CanvasGameOver");
    return over && over->activeInHierarchy();
  }, "the game-over screen"));
  Seconds(1);
  ExpectNotBlank(Shot());
  ExpectTextDrawn("CanvasGameOver/Base/Title");
  ExpectTextDrawn("CanvasGameOver/Base/TextScore");
}

}  // namespace
