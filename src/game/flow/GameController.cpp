/*
 * Carries a run of the gameplay scene from activation to a reload or the menu. Creation reads the
 * stored control mode and car choice, then the start step hides the canvases and loads the scene's
 * record. StartGame swaps the car template for a live copy, hands it to the spawner, and launches
 * the frame loop and the per-second score. After that the loop reads the buttons and steers, while
 * coin changes and a rising best score go straight to the preference store. Pausing works through
 * the clock's scale, which the loop's own wait depends on too.
 */
#include "game/flow/GameController.h"

#include "game/boards/OnlineRun.h"
#include "game/flow/FlowPrefKeys.h"
#include "game/flow/RunStats.h"
#include "game/flow/SceneHelpers.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "engine/core/Engine.h"
#include "engine/base/Math.h"
#include "engine/kits/Kits.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/time/Clock.h"
#include "game/services/AdsUtility.h"
#include "game/menus/MenuPrefKeys.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"
#include "game/vehicles/SimpleTouchController.h"

#include <string>

namespace Velkaro {

platform::Ref<GameController> GameController::_instance;
// Static, so it goes on counting across the scene reloads that Restart makes, while the instance
// fields start anew.
int GameController::levelRetryCount = 0;

// Creation and first activation ---------------------------------------------------------------

void GameController::OnCreated() {
  // A restart from the pause menu arrives with the clock still at 0; without this reset the new
  // run would begin frozen.
  platform::GetClock().SetScale(1);
  // The wipe has to precede the reads below, so that they all fall back to their defaults: touch
  // on, tilt off, and the shop's own current item.
  if (clearPrefs) platform::Prefs().DeleteAll();
  // A missing key counts as 1. A stored value other than 0 or 1 leaves the flag as the field
  // already had it.
  if (platform::Prefs().GetInt(kTouchControlsKey, 1) == 1) {
    _touchControl = true;
  } else if (platform::Prefs().GetInt(kTouchControlsKey, 1) == 0) {
    _touchControl = false;
  }
  _tiltControl = platform::Prefs().GetInt(kTiltSteeringKey, 0) == 1;
  TakeCarFromShop();
  _instance = this;
}

// The stored index is mended the way the shop mends it: past the end wraps to the first car,
// below zero to the last.
void GameController::TakeCarFromShop() {
  if (!Required(*this, bool(shopMenu), "shopMenu")) return;
  VKShop& shop = *shopMenu;
  // An empty list must stop here: `last` would be -1 and the mending below would still give index
  // 0, which does not exist. The car and its number then stay as they were.
  if (!Required(*this, !shop.items.empty(), "shopMenu.items")) return;
  int last = int(shop.items.size()) - 1;
  // The index is mended in the shop's own field, not in the store. With five cars `last` is 4, so
  // a stored 7 becomes 0 and a stored -2 becomes 4.
  shop.currentItem = platform::Prefs().GetInt(shop.currentPlayerprefs, shop.currentItem);
  if (shop.currentItem > last) {
    shop.currentItem = 0;
  } else if (shop.currentItem < 0) {
    shop.currentItem = last;
  }
  platform::Transform* icon = shop.items[size_t(shop.currentItem)].itemIcon.get();
  // Until StartGame this reference means the shop's template, not a car in play. An item without
  // an icon, or an icon without a Car, leaves it empty, and the run then starts without a car.
  playerObject = icon ? icon->object().Get<Car>() : nullptr;
  Required(*this, bool(playerObject), "shopMenu.items[].itemIcon (a car template)");
  // DropHurdle uses this number as the index into `hurdlesTospawn`, so that list must follow the
  // order of the shop's items.
  currentVehicleNumber = shop.currentItem;
}

void GameController::OnStarted() {
  auto* ground = groundObject ? groundObject->object().Get<platform::render::MeshRenderer>() : nullptr;
  if (Required(*this, ground != nullptr, "groundObject (with a mesh renderer)")) {
    // Kept for the physics step, which shifts this material's texture as the car moves. Without it
    // the ground still follows the car but its texture offset stays put.
    groundMaterial = ground->EditableMaterial(0);
  }
  // Adding 0 leaves the score alone; the call is made to put the starting value on screen.
  ChangeScore(0);
  if (shopMenu) shopMenu->object().SetActive(false);
  SetShown(gameOverCanvas, false);
  SetShown(pauseCanvas, false);
  SetShown(gameCanvas, false);
  // This record belongs to the scene's name, unlike the best score in CheckBestScore, which has
  // one key for all scenes. The game-over screen compares against it and stores a new one under
  // the same key.
  highScore = platform::Prefs().GetInt(SceneHighScoreKey(platform::GetScenes().activeSceneName()), 0);
  if (platform::SceneObject* tagged = platform::GetWorld().FindByTag(soundSourceTag)) soundSource = tagged;
  // Depends on the touch and tilt flags, which OnCreated has set by now.
  SetControls();
}

// Run start and run loop ----------------------------------------------------------------------

void GameController::StartGame() {
  if (playerObject) {
    platform::SceneObject& car = platform::GetWorld().Copy(*playerObject.object());
    // From here the reference means the live copy, so steering, health changes, ground and camera
    // act on it and leave the template untouched.
    playerObject = car.Get<Car>();
    car.SetTag("Player");
    const int playing = platform::SaturatingAdd(platform::Prefs().GetInt(kPlayingCountKey, 0), 1);
    platform::Prefs().SetInt(kPlayingCountKey, playing);
  }
  _player = playerObject;
  // The run starts from a tap, where a browser lets the game ask to read the tilt (again after a reload).
  if (_tiltControl && platform::kits::Kits().device) platform::kits::Kits().device->AskForTilt();
  OnRunStarting();
  RunStats& stats = RunStats::Current();
  // GameOver takes `endedAt` from the same clock, so the two times can be subtracted.
  stats.startedAt = platform::GetClock().time();
  // An online run's reseed lands at this frame's end, before anything of the run draws a number.
  platform::Engine& engine = platform::Engine::Current();
  // A waiting reseed takes precedence, since the generator still reports the seed it is about to
  // lose. Without one, the current seed is the run's.
  stats.seed = engine.pendingReseed().value_or(engine.random().seed());
  auto* spawner = object().Get<VKSpawnAroundObject>();
  // The spawner gets its player before `isSpawning` is raised below, so it is not switched on with
  // a player still unset.
  if (Required(*this, spawner != nullptr, "VKSpawnAroundObject on its own object")) spawner->_player = _player;
  // The centre for dropped hurdles. If it is empty, PlaceAround starts from the hurdle template's
  // own position.
  spawnAroundObject = playerObject ? &playerObject->transform() : nullptr;
  if (spawner) spawner->isSpawning = true;
  SetShown(gameCanvas, true);
  if (readyGoEffect) platform::GetWorld().Copy(readyGoEffect->object());
  gameStarted = true;
  // Read back from the store because the new count is local to the block above; a start without a
  // car logs the old count.
  AdsUtility::logEvent("Gamestarted_" + std::to_string(platform::Prefs().GetInt(kPlayingCountKey, 0)));
  // Uses the full `startDelay`, so it must come before the loop starts counting that field down.
  // GameOver cancels the call by this same name.
  if (scorePerSecond > 0) CallRepeating("ScorePerSecond", startDelay, 1);
  if (_leftRightCanvas) _leftRightCanvas->SetActive(true);
  StartRoutine(_update());
  if (coinsText) {
    coins = platform::Prefs().GetInt(kMoneyKey, 0);
    ShowNumber(coinsText, coins);
    if (Required(*this, bool(coinsCounter), "coinsCounter (needed with coinsText)")) coinsCounter->SetActive(true);
    PlayAnimation(coinsText);
  }
  // Raised before the report, so the first run since launch is reported as 1.
  levelRetryCount += 1;
  GameStartLog();
}

// One pass per frame at most: the short wait always lasts into the next frame, and a frozen
// clock holds the loop (so the pause button cannot resume; a scene control must).
platform::Routine GameController::_update() {
  for (;;) {
    co_await platform::WaitSeconds(0.001f);
    platform::InputState& input = platform::GetInput();
    // While the delay lasts, neither steering nor the pause button is looked at. With a delay of 1
    // and frames of 0.25 s, four passes bring it to 0 and the fifth is the first to steer.
    if (startDelay > 0) {
      startDelay -= platform::GetClock().delta();
    } else if (isGameOver) {
      // GameOver raises its flag before its own wait, so both buttons already work before the
      // game-over screen appears.
      if (input.TakeButtonDown(confirmButton)) Restart();
      if (input.TakeButtonDown(pauseButton)) MainMenu();
    } else {
      // ControlStep uses the car without checking it, so this test has to stay in front of it.
      if (playerObject) ControlStep();
      if (input.TakeButtonDown(pauseButton)) {
        if (isPaused) {
          Unpause();
        } else {
          Pause(true);
        }
      }
    }
  }
}

// Score and coins ----------------------------------------------------------------------------

void GameController::ChangeScore(int changeValue) {
  // Saturating, so a sum past the range of int stops at the limit instead of overflowing.
  score = platform::SaturatingAdd(score, changeValue);
  ShowNumber(scoreText, score);
  PlayAnimation(scoreText);
  CheckBestScore();
}

void GameController::CheckBestScore() {
  // Written as the score climbs, so leaving in mid-run keeps the best score. A tie writes nothing,
  // and a falling score never lowers it.
  if (platform::Prefs().GetInt(kBestScoreKey, 0) < score) platform::Prefs().SetInt(kBestScoreKey, score);
}

void GameController::ChangeCoinsCount(int changeValue) {
  // Starts from the stored balance, not from the `coins` field, which only mirrors it: with 120
  // stored, a change of -20 gives 100 whatever the field held.
  coins = platform::SaturatingAdd(platform::Prefs().GetInt(kMoneyKey, 0), changeValue);
  platform::Prefs().SetInt(kMoneyKey, coins);
  ShowNumber(coinsText, coins);
  PlayAnimation(coinsText);
}

void GameController::ChangeHealth(float changeValue) {
  if (playerObject) playerObject->ChangeHealth(changeValue);
}

void GameController::SetScoreMultiplier(int setValue) { scoreMultiplier = setValue; }

void GameController::ScorePerSecond() { ChangeScore(scorePerSecond); }

// Pause, leaving, reports ---------------------------------------------------------------------

void GameController::Pause(bool showMenu) {
  isPaused = true;
  AdsUtility::showAd();
  Halt(showMenu);
}

void GameController::PauseWithoutAd() {
  isPaused = true;
  Halt(true);
}

void GameController::Halt(bool showMenu) {
  platform::GetClock().SetScale(0);
  // Without the menu only the clock stops, and the game canvas stays on screen.
  if (!showMenu) return;
  SetShown(pauseCanvas, true);
  SetShown(gameCanvas, false);
}

void GameController::Unpause() {
  isPaused = false;
  // Time resumes at full speed, whatever the scale was before the pause. The held loop then runs
  // again by itself.
  platform::GetClock().SetScale(1);
  SetShown(pauseCanvas, false);
  SetShown(gameCanvas, true);
}

void GameController::Restart() { platform::GetScenes().Load(platform::GetScenes().activeSceneName()); }

// The menu must not inherit a paused (0) or slowed (0.5) clock: its animations, sounds and the
// reward celebration count scaled time.
void GameController::MainMenu() {
  platform::GetClock().SetScale(1);
  platform::GetScenes().Load(mainMenuLevelName);
}

void GameController::GameStartLog() { platform::kits::Kits().publisher->GameStarted(levelRetryCount); }

void GameController::GameFinishLog(bool flag) { platform::kits::Kits().publisher->GameFinished(flag, 0); }

// Registration --------------------------------------------------------------------------------

void GameController::Register() {
  // The registered names are plain strings, so renaming a member does not change them.
  // `groundMaterial` and `_tiltControl` are absent from the list; both are filled in at run time.
  platform::types()
      .Add<GameController>("GameController")
      .Field("cameraHolder", &GameController::cameraHolder)
      .Field("miniMap", &GameController::miniMap)
      .Field("cameraRotate", &GameController::cameraRotate)
      .Field("playerObject", &GameController::playerObject)
      .Field("playerDirection", &GameController::playerDirection)
      .Field("groundObject", &GameController::groundObject)
      .Field("groundLayer", &GameController::groundLayer)
      .Field("groundTextureSpeed", &GameController::groundTextureSpeed)
      .Field("startDelay", &GameController::startDelay)
      .Field("gameStarted", &GameController::gameStarted)
      .Field("readyGoEffect", &GameController::readyGoEffect)
      .Field("score", &GameController::score)
      .Field("coins", &GameController::coins)
      .Field("scorePerSecond", &GameController::scorePerSecond)
      .Field("scoreText", &GameController::scoreText)
      .Field("coinsText", &GameController::coinsText)
      .Field("coinsCounter", &GameController::coinsCounter)
      .Field("scoreTextSuffix", &GameController::scoreTextSuffix)
      .Field("moneyPlayerPrefs", &GameController::moneyPlayerPrefs)
      .Field("highScore", &GameController::highScore)
      .Field("scoreMultiplier", &GameController::scoreMultiplier)
      .Field("shopMenu", &GameController::shopMenu)
      .Field("_leftRightCanvas", &GameController::_leftRightCanvas)
      .Field("tapControls", &GameController::tapControls)
      .Field("gameCanvas", &GameController::gameCanvas)
      .Field("healthCanvas", &GameController::healthCanvas)
      .Field("pauseCanvas", &GameController::pauseCanvas)
      .Field("gameOverCanvas", &GameController::gameOverCanvas)
      .Field("isGameOver", &GameController::isGameOver)
      .Field("mainMenuLevelName", &GameController::mainMenuLevelName)
      .Field("soundGameOver", &GameController::soundGameOver)
      .Field("soundSourceTag", &GameController::soundSourceTag)
      .Field("soundSource", &GameController::soundSource)
      .Field("confirmButton", &GameController::confirmButton)
      .Field("pauseButton", &GameController::pauseButton)
      .Field("isPaused", &GameController::isPaused)
      .Field("index", &GameController::index)
      .Field("gameArea", &GameController::gameArea)
      .Field("wrapAroundGameArea", &GameController::wrapAroundGameArea)
      .Field("turnRight", &GameController::turnRight)
      .Field("turnLeft", &GameController::turnLeft)
      .Field("GoStright", &GameController::GoStright)
      .Field("_simpleTouchController", &GameController::_simpleTouchController)
      .Field("hurdlesTospawn", &GameController::hurdlesTospawn)
      .Field("spawnObjectDistance", &GameController::spawnObjectDistance)
      .Field("currentVehicleNumber", &GameController::currentVehicleNumber)
      .Field("spawnAroundObject", &GameController::spawnAroundObject)
      .Field("_player", &GameController::_player)
      .Field("spawnDelayCount", &GameController::spawnDelayCount)
      .Field("spawnFrequency", &GameController::spawnFrequency)
      .Field("_touchControl", &GameController::_touchControl)
      .Field("clearPrefs", &GameController::clearPrefs)
      .Field("sprite1", &GameController::sprite1)
      .Field("sprite2", &GameController::sprite2)
      .Field("buttonSprite", &GameController::buttonSprite)
      .Field("failAnimationClip", &GameController::failAnimationClip)
      .Op("StartGame", &GameController::StartGame)
      .Op("ChangeScore", &GameController::ChangeScore)
      .Op("ChangeCoinsCount", &GameController::ChangeCoinsCount)
      .Op("ChangeHealth", &GameController::ChangeHealth)
      .Op("CheckBestScore", &GameController::CheckBestScore)
      .Op("SetScoreMultiplier", &GameController::SetScoreMultiplier)
      .Op("ScorePerSecond", &GameController::ScorePerSecond)
      .Op("Pause", &GameController::Pause)
      .Op("Unpause", &GameController::Unpause)
      .Op("GameOver", &GameController::GameOver)
      .Op("showads", &GameController::showads)
      .Op("Restart", &GameController::Restart)
      .Op("MainMenu", &GameController::MainMenu)
      .Op("GameStartLog", &GameController::GameStartLog)
      .Op("GameFinishLog", &GameController::GameFinishLog)
      .Op("_update", &GameController::_update)
      .Op("SetControls", &GameController::SetControls)
      .Op("ToggleControls", &GameController::ToggleControls)
      .Op("Move", &GameController::Move)
      .Op("MoveLeft", &GameController::MoveLeft)
      .Op("MoveRight", &GameController::MoveRight);
}

}  // namespace Velkaro
