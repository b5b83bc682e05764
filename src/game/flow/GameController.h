#pragma once
// The one controller of the gameplay scene: a run's score, coins, player's car, start delay, pause
// and game over; steering, ground and camera follow; hurdle drops; records and the ad rule.
#include "engine/anim/AnimationClip.h"
#include "engine/audio/AudioSystem.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/core/Layers.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/render/Material.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiImage.h"
#include "game/menus/MenuPrefKeys.h"
#include "game/vehicles/TiltSteering.h"

#include <string>
#include <vector>

class SimpleTouchController;

namespace Velkaro {

class Car;
class VKShop;

class GameController : public platform::Component {
public:
  platform::TransformRef cameraHolder;
  platform::TransformRef miniMap;
  float cameraRotate = 0;
  platform::Ref<Car> playerObject;
  float playerDirection = 0;
  platform::TransformRef groundObject;
  platform::LayerMask groundLayer;
  float groundTextureSpeed = -0.4f;
  float startDelay = 1;
  bool gameStarted = false;
  platform::TransformRef readyGoEffect;
  int score = 0;
  int coins = 0;
  int scorePerSecond = 1;
  platform::TransformRef scoreText;
  platform::TransformRef coinsText;
  platform::ObjectRef coinsCounter;
  std::string scoreTextSuffix = "$";
  std::string moneyPlayerPrefs{kMoneyKey};
  int highScore = 0;
  int scoreMultiplier = 1;
  platform::Ref<VKShop> shopMenu;
  platform::ObjectRef _leftRightCanvas;
  platform::ObjectRef tapControls;
  platform::TransformRef gameCanvas;
  platform::TransformRef healthCanvas;
  platform::TransformRef pauseCanvas;
  platform::TransformRef gameOverCanvas;
  bool isGameOver = false;
  std::string mainMenuLevelName = "StartMenu";
  platform::audio::ClipAsset soundGameOver;
  std::string soundSourceTag = "GameController";
  platform::ObjectRef soundSource;
  std::string confirmButton = "Submit";
  std::string pauseButton = "Cancel";
  bool isPaused = false;
  int index = 0;
  platform::Vec2 gameArea{10, 10};
  bool wrapAroundGameArea = false;
  bool turnRight = false;
  bool turnLeft = false;
  bool GoStright = false;
  platform::Ref<SimpleTouchController> _simpleTouchController;
  std::vector<platform::TransformRef> hurdlesTospawn;
  platform::Vec2 spawnObjectDistance{10, 20};
  int currentVehicleNumber = 0;
  platform::TransformRef spawnAroundObject;
  platform::Ref<Car> _player;
  float spawnDelayCount = 0;
  float spawnFrequency = 0;
  platform::render::MaterialRef groundMaterial;
  /// The single instance; reads empty once its scene is gone.
  static platform::Ref<GameController> _instance;
  bool _touchControl = false;
  /// Steering by tilt, beside `_touchControl`'s pad or buttons; set from the stored mode at creation.
  bool _tiltControl = false;
  TiltSteering tiltSteering;
  bool clearPrefs = false;
  platform::AssetRef<platform::ui::Sprite> sprite1;
  platform::AssetRef<platform::ui::Sprite> sprite2;
  platform::Ref<platform::ui::UiImage> buttonSprite;
  platform::AssetRef<platform::anim::AnimationClip> failAnimationClip;
  /// Runs started since the program was launched.
  static int levelRetryCount;

  void OnCreated() override;
  void OnStarted() override;
  void OnPhysicsStep() override;
  void OnAfterFrame() override;

  /// Starts the run with the car template in `playerObject` (the shop sets it first).
  void StartGame();
  /// Adds to the score and shows it; raises the stored best score.
  void ChangeScore(int changeValue);
  /// Adds to the stored coin balance and shows it.
  void ChangeCoinsCount(int changeValue);
  /// Forwards to the player's car, if it still exists.
  void ChangeHealth(float changeValue);
  void CheckBestScore();
  void SetScoreMultiplier(int setValue);
  /// Adds `scorePerSecond`; the repeating timed call of a run.
  void ScorePerSecond();
  /// Freezes time (scale 0) and requests an interstitial; shows the pause menu when `showMenu`.
  void Pause(bool showMenu);
  /// The pause the game makes on its own (the window lost the focus, the page was hidden, the picture
  /// was lost): the pause menu as the player's pause shows it, but no ad, which only the player's asks for.
  void PauseWithoutAd();
  void Unpause();
  /// The game-over routine: counts the failure, waits `delay` seconds of scaled time, banks the
  /// score and shows the game-over screen.
  platform::Routine GameOver(float delay);
  /// The interstitial rule after a failure: one at every second failure.
  platform::Routine showads();
  /// Reloads the active scene.
  void Restart();
  /// Loads `mainMenuLevelName`.
  void MainMenu();
  void GameStartLog();
  void GameFinishLog(bool flag);
  /// The run loop: the start delay, then one control step per frame; the buttons after game over.
  platform::Routine _update();
  /// Shows the touch pad or the buttons, after `_touchControl`, and the toggle's picture; none of them
  /// when steering by tilt.
  void SetControls();
  /// Steers by tilt (or not) from the next control step, measured from the phone's lean then.
  void SetTiltControl(bool on);
  /// Switches and stores the steering mode.
  void ToggleControls();
  /// Turns the held buttons into `playerDirection` (-1, 0 or 1; right wins).
  void Move();
  void MoveLeft(bool flag);
  void MoveRight(bool flag);
  /// Places a copy of `spawnArray[spawnIndex]` around `spawnAroundObject`, `spawnGap` units away.
  void Spawn(const std::vector<platform::TransformRef>& spawnArray, int spawnIndex, platform::Vec2 spawnGap);

  static void Register();

private:
  void TakeCarFromShop();
  void ControlStep();
  void DropHurdle();
  void ShowGameOverScreen();
  void PlayGameOverSound();
  // Freezes time (scale 0); shows the pause menu when `showMenu`.
  void Halt(bool showMenu);
};

}  // namespace Velkaro
