#include "soak/SoakRun.h"

#include "soak/HeadlessGame.h"
#include "soak/Measures.h"

#include "game/flow/Autoplay.h"
#include "game/flow/GameController.h"
#include "game/flow/VKItem.h"
#include "game/flow/VKObstacle.h"
#include "app/Program.h"
#include "engine/ui/UiActions.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "engine/time/Clock.h"

#include <random>

namespace velkaro_soak {
namespace {

using Velkaro::GameController;

constexpr float kFrame = platform::kHeadlessFrameSeconds;
constexpr float kShortestSteer = 0.3f;  // seconds one steering choice is held, at least
constexpr float kLongestSteer = 1.5f;
constexpr float kSecondsPerMinute = 60;

size_t CountSubtree(const platform::World& world, const platform::SceneObject& root) {
  size_t count = 1;
  for (platform::ObjectId child : root.children()) {
    if (const platform::SceneObject* c = world.Resolve(child)) count += CountSubtree(world, *c);
  }
  return count;
}

size_t KeptByDesign(const platform::World& world) {
  size_t count = 0;
  for (const auto* item : world.FindAll<Velkaro::VKItem>()) count += CountSubtree(world, item->object());
  for (const auto* obstacle : world.FindAll<Velkaro::VKObstacle>()) count += CountSubtree(world, obstacle->object());
  return count;
}

// Plays as a person would: picks the car in each fresh scene's shop, holds left, right or neither for a
// random while, and once the game-over screen is up presses its confirm button.
class WeavingPlayer {
public:
  explicit WeavingPlayer(uint32_t seed) : random_(seed) {}

  /// Acts for the coming frame.
  void Act(platform::Engine& engine, SoakReport& report) {
    GameController* controller = GameController::_instance.get();
    if (confirmHeld_ && controller) engine.input().ReleaseButton(controller->confirmButton);
    confirmHeld_ = false;
    if (!controller) return;
    if (scene_.get() != controller) {
      BeginScene(*controller, engine, report);
    } else if (!runStarted_) {
      // After the scene's first frame, as a player's tap comes after the shop is up.
      controller->shopMenu->StartRoutine("SelectItem");
      runStarted_ = true;
    } else if (controller->isGameOver) {
      EndRun(*controller, engine, report);
    } else if (controller->gameStarted && controller->startDelay <= 0 && controller->playerObject) {
      Steer(*controller, float(engine.clock().time()));
    }
  }

private:
  void BeginScene(GameController& controller, platform::Engine& engine, SoakReport& report) {
    scene_ = &controller;
    runStarted_ = counted_ = false;
    direction_ = 0;
    steerUntil_ = 0;
    report.liveAtSceneStart.push_back(engine.world().liveObjects());
    ++report.runsStarted;
  }

  void EndRun(GameController& controller, platform::Engine& engine, SoakReport& report) {
    if (!counted_) ++report.deaths;
    counted_ = true;
    platform::Transform* screen = controller.gameOverCanvas.get();
    if (!screen || !screen->object().activeSelf()) return;
    engine.input().PressButton(controller.confirmButton);
    confirmHeld_ = true;
  }

  void Steer(GameController& controller, float now) {
    if (now < steerUntil_) return;
    std::uniform_real_distribution<float> hold(kShortestSteer, kLongestSteer);
    steerUntil_ = now + hold(random_);
    direction_ = int(random_() % 3) - 1;
    Hold(controller, "LeftButton", direction_ < 0);
    Hold(controller, "RightButton", direction_ > 0);
  }

  static void Hold(GameController& controller, const char* button, bool down) {
    platform::SceneObject* buttons = controller.tapControls.get();
    platform::SceneObject* object = buttons ? buttons->FindChild(button) : nullptr;
    if (object) {
      platform::ui::TakeUiAction(*object, down ? platform::ui::UiActionKind::Press : platform::ui::UiActionKind::Release);
    }
  }

  std::mt19937 random_;
  platform::Ref<GameController> scene_;  // the controller whose run was started; empty once its scene is gone
  bool runStarted_ = false;              // the shop's select was pressed in this scene
  bool counted_ = false;                 // this scene's death is counted
  bool confirmHeld_ = false;
  int direction_ = 0;
  float steerUntil_ = 0;
};

}  // namespace

SoakReport RunSoak(const SoakSettings& settings) {
  HeadlessGame game(settings.seed);
  platform::Engine& engine = game.engine();
  // The buttons rather than the touch pad: a player's hands on the same controller operations.
  platform::Prefs().SetInt("TouchControls", 0);
  SoakReport report;
  if (!engine.scenes().LoadNow("GamePlay")) return report;
  engine.SetFrameObserver(settings.observer);
  WeavingPlayer player(settings.seed);
  double end = double(settings.minutes) * kSecondsPerMinute;
  while (engine.clock().time() < end) {
    player.Act(engine, report);
    engine.RunFrame(kFrame);
    if (engine.clock().time() < double(report.minutes.size() + 1) * kSecondsPerMinute) continue;
    SoakMinute minute{int(report.minutes.size()) + 1, engine.world().liveObjects(), KeptByDesign(engine.world()),
                      ResidentBytes(), report.runsStarted, Velkaro::WorldDigest()};
    report.minutes.push_back(minute);
    if (settings.onMinute) settings.onMinute(minute);
  }
  engine.SetFrameObserver(nullptr);
  return report;
}

}  // namespace velkaro_soak
