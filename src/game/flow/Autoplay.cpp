#include "game/flow/Autoplay.h"

#include "game/flow/FlowPrefKeys.h"
#include "game/flow/GameController.h"
#include "game/flow/RunStats.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKObstacle.h"
#include "app/Program.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiActions.h"
#include "engine/ui/UiDragArea.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleTouchController.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <bit>
#include <cstdio>
#include <iostream>

namespace Velkaro {
namespace {

constexpr float kFrame = platform::kHeadlessFrameSeconds;
// After the car's death the game-over routine waits 1.2 s of scaled time at half speed, then banks.
constexpr float kGameOverRealSeconds = 3.0f;
constexpr float kLookAhead = 9;     // units: threats nearer than this ahead are dodged
constexpr float kLaneHalfWidth = 2.2f; // units to each side of the car's path
constexpr float kPickupRange = 35;   // units: pickups nearer than this ahead are steered for

struct Seen {
  float ahead = 0;  // along the car's forward
  float side = 0;   // along its right
};

Seen Relative(const platform::Transform& car, const platform::Transform& other) {
  platform::Vec3 d = other.position() - car.position();
  return {glm::dot(d, car.forward()), glm::dot(d, car.right())};
}

// Pushes away from a threat in the car's lane, harder the nearer it is.
void Dodge(const platform::Transform& car, const platform::Transform& threat, float& push) {
  Seen s = Relative(car, threat);
  if (s.ahead <= 0 || s.ahead > kLookAhead || std::abs(s.side) > kLaneHalfWidth) return;
  float weight = 1.0f / std::max(s.ahead, 1.0f);
  push += s.side >= 0 ? -weight : weight;
}

// A steering value in [-1, 1]: away from cars and obstacles close ahead, else towards the nearest
// pickup ahead, else straight.
float BotSteer(const Car& player) {
  const platform::Transform& self = player.transform();
  float push = 0;
  for (VKObstacle* obstacle : platform::GetWorld().FindAll<VKObstacle>()) Dodge(self, obstacle->transform(), push);
  for (Car* car : platform::GetWorld().FindAll<Car>()) {
    if (car != &player) Dodge(self, car->transform(), push);
  }
  if (push != 0) return push > 0 ? 1.0f : -1.0f;
  float nearest = kPickupRange;
  float steer = 0;
  for (VKItem* item : platform::GetWorld().FindAll<VKItem>()) {
    Seen s = Relative(self, item->transform());
    float distance = std::hypot(s.ahead, s.side);
    if (s.ahead <= 0 || distance >= nearest) continue;
    nearest = distance;
    steer = std::clamp(s.side / distance * 3.0f, -1.0f, 1.0f);
  }
  return steer;
}

using platform::ui::UiActionKind;

// Where a car's painted body shows; null when it has none or it is not in front of the camera.
nlohmann::json BodyRect(const Car& car, const platform::script::SceneView& view) {
  const platform::Transform* chassis = car.chassis.get();
  const platform::SceneObject* body = chassis ? chassis->object().FindChild("Body") : nullptr;
  return body ? view.RectOf(*body) : nlohmann::json(nullptr);
}

// Steers like a player: drags the touch pad, or holds the left and right buttons. Its hands are outside
// actions, so a recording of the run keeps them.
class BotHands {
public:
  explicit BotHands(GameController& controller) : controller_(controller) {}

  void Steer(float value) {
    SimpleTouchController* pad = controller_._simpleTouchController.get();
    platform::ui::UiDragArea* area = pad ? pad->object().Get<platform::ui::UiDragArea>() : nullptr;
    if (area && pad->object().activeInHierarchy()) {
      platform::Vec2 to{(1 + value) * 0.5f, 0.5f};  // the pad's right half steers right
      if (!area->dragging()) platform::ui::TakeUiAction(pad->object(), UiActionKind::BeginDrag);
      platform::ui::TakeUiAction(pad->object(), UiActionKind::DragTo, to);
      return;
    }
    Hold("RightButton", value > 0.3f);
    Hold("LeftButton", value < -0.3f);
  }

private:
  void Hold(const char* name, bool down) {
    platform::SceneObject* buttons = controller_.tapControls.get();
    platform::SceneObject* object = buttons ? buttons->FindChild(name) : nullptr;
    if (object) platform::ui::TakeUiAction(*object, down ? UiActionKind::Press : UiActionKind::Release);
  }

  GameController& controller_;
};

// What the world and the store say of the run under way: score, coins, records and its counters.
void FillFromWorld(RunSummary& summary, const GameController& controller) {
  summary.score = controller.score;
  summary.coins = platform::Prefs().GetInt(controller.moneyPlayerPrefs, 0);
  // The game-over routine banks the run's score; a run stopped by the clock banks nothing.
  summary.banked = summary.died ? summary.score : 0;
  summary.best = platform::Prefs().GetInt(kBestScoreKey, 0);
  summary.high = platform::Prefs().GetInt(SceneHighScoreKey(platform::GetScenes().activeSceneName()), 0);
  const RunStats& stats = RunStats::Current();
  summary.seed = stats.seed;
  summary.spawned = stats.spawned;
  summary.enemies = stats.enemies;
  summary.bosses = stats.bosses;
  summary.items = stats.items;
  summary.obstaclesHit = int(stats.obstaclesHit.size());
  summary.hurdles = stats.hurdles;
  summary.lastHit = stats.lastHit;
}

}  // namespace

std::string RunSummary::Cause() const {
  if (!died) return "time";
  return lastHit.empty() ? "unknown" : lastHit;
}

std::string RunSummary::Line() const {
  char line[320];
  std::snprintf(line, sizeof line,
                "run: score=%d banked=%d coins=%d best=%d high=%d survived=%.1fs ended=%s seed=%u car=%d spawned=%d "
                "enemies=%d bosses=%d items=%d obstacles_hit=%d hurdles=%d cause=%s",
                score, banked, coins, best, high, survived, died ? "died" : "time", seed, car, spawned, enemies,
                bosses, items, obstaclesHit, hurdles, Cause().c_str());
  return line;
}

std::optional<RunSummary> PlayAutoRun(platform::Engine& engine, const platform::app::Options& options,
                                      std::string& error) {
  RunSummary summary;
  if (!engine.scenes().LoadNow("GamePlay")) return std::nullopt;
  engine.RunFrame(kFrame);
  GameController* controller = GameController::_instance.get();
  VKShop* shop = controller ? controller->shopMenu.get() : nullptr;
  if (!shop || shop->items.empty()) {
    error = "the gameplay scene has no game controller with a shop";
    return std::nullopt;
  }
  if (options.car >= int(shop->items.size())) {
    error = "--car " + std::to_string(options.car) + ": the shop's cars are 0 to " +
            std::to_string(shop->items.size() - 1);
    return std::nullopt;
  }
  if (options.car >= 0) {
    int car = options.car;
    // Autoplay may drive any car; the purchase is not stored.
    shop->items[car].lockState = 1;
    shop->currentItem = car;
    shop->ChangeItem(0);
  }
  summary.car = shop->currentItem;
  RunStats::Current().Reset();
  shop->StartRoutine("SelectItem");

  BotHands hands(*controller);
  double startedAt = engine.clock().time();
  double deathAt = -1;
  double realAfterDeath = 0;
  while (!engine.quitRequested()) {
    Car* player = controller->playerObject.get();
    if (!player && deathAt < 0 && controller->gameStarted) deathAt = engine.clock().time();
    if (deathAt >= 0) {
      realAfterDeath += kFrame;
      if (realAfterDeath >= kGameOverRealSeconds) break;
    } else if (engine.clock().time() - startedAt >= options.seconds) {
      break;
    }
    // The bot steers for the coming frame only; in a replay the recorded hands steer.
    bool steering = player && controller->gameStarted && controller->startDelay <= 0;
    if (steering && !options.replay) hands.Steer(BotSteer(*player));
    engine.RunFrame(kFrame);
  }
  summary.died = deathAt >= 0;
  summary.survived = float((summary.died ? deathAt : engine.clock().time()) - startedAt);
  FillFromWorld(summary, *controller);
  return summary;
}

std::optional<RunSummary> RunSummaryNow() {
  GameController* controller = GameController::_instance.get();
  VKShop* shop = controller ? controller->shopMenu.get() : nullptr;
  const RunStats& stats = RunStats::Current();
  if (!controller || !controller->gameStarted || !shop || stats.startedAt < 0) return std::nullopt;
  RunSummary summary;
  summary.car = shop->currentItem;
  summary.died = stats.endedAt >= 0;
  summary.survived = float((summary.died ? stats.endedAt : platform::GetClock().time()) - stats.startedAt);
  FillFromWorld(summary, *controller);
  return summary;
}

std::string RunSummaryLine(const platform::app::Options& /*the seed is the run's own*/) {
  std::optional<RunSummary> summary = RunSummaryNow();
  return summary ? summary->Line() : std::string();
}

uint64_t WorldDigest() {
  // FNV-1a over the bits of each value: any difference in any car shows.
  uint64_t hash = 14695981039346656037ull;
  auto add = [&hash](uint32_t bits) {
    for (int i = 0; i < 4; ++i) hash = (hash ^ ((bits >> (8 * i)) & 0xff)) * 1099511628211ull;
  };
  for (Car* car : platform::GetWorld().FindAll<Car>()) {
    platform::Vec3 p = car->transform().position();
    for (float value : {p.x, p.y, p.z, car->health}) add(std::bit_cast<uint32_t>(value));
  }
  GameController* controller = GameController::_instance.get();
  add(uint32_t(controller ? controller->score : 0));
  return hash;
}

std::optional<nlohmann::json> DescribePlayer(const platform::script::SceneView& view) {
  GameController* controller = GameController::_instance.get();
  Car* car = controller && controller->gameStarted ? controller->playerObject.get() : nullptr;
  if (!car) return std::nullopt;
  const platform::Vec3 p = car->transform().position();
  nlohmann::json chasers = nlohmann::json::array();
  for (Car* other : platform::GetWorld().FindAll<Car>()) {
    if (other == car || !other->object().activeInHierarchy()) continue;
    nlohmann::json rect = BodyRect(*other, view);
    const platform::Vec3 at = other->transform().position();
    if (!rect.is_null()) chasers.push_back({{"position", {at.x, at.y, at.z}}, {"rect", rect}});
  }
  return nlohmann::json{{"position", {p.x, p.y, p.z}},
                        {"yaw", platform::DeltaAngle(0, car->transform().eulerAngles().y)},
                        {"health", car->health},
                        {"boosting", car->Boosting()},
                        {"rect", BodyRect(*car, view)},
                        {"chasers", chasers}};
}

std::vector<std::string> ShopCarNames(platform::Engine& engine) {
  std::vector<std::string> names;
  if (!engine.scenes().LoadNow("GamePlay")) return names;
  GameController* controller = GameController::_instance.get();
  VKShop* shop = controller ? controller->shopMenu.get() : nullptr;
  if (!shop) return names;
  for (const Types::ShopItem& item : shop->items) names.push_back(item.ShownName());
  return names;
}

int RunAutoplay(platform::Engine& engine, const platform::app::Options& options) {
  std::string error;
  std::optional<RunSummary> summary = PlayAutoRun(engine, options, error);
  if (!summary) {
    if (!error.empty()) std::cerr << "velkaro: " << error << "\n";
    return 1;
  }
  std::cout << summary->Line() << std::endl;
  return 0;
}

}  // namespace Velkaro
