/*
 * Declares a component whose scene references, settings and running state are nearly all public
 * members, so other code can read and write them directly. The engine drives it through the four
 * overrides, while the methods below them change the score, coins, health, pause and steering. The
 * initialisers give the values that hold until something else writes the field. `_instance` and
 * `levelRetryCount` are static and outlive any one controller; ResetClassWideState empties the
 * first and sets the second to 0.
 */
#pragma once
// The one controller of the gameplay scene: a run's score, coins, player's car, start delay, pause
// and game over; steering, ground and camera follow; hurdle drops; records and the ad rule.
#include "platform/anim/AnimationClip.h"
#include "platform/audio/AudioSystem.h"
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Layers.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/render/Material.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiImage.h"

#include <string>
#include <vector>

// Declared outside Velkaro because the class lives in the global namespace; inside, this would
// name a different type.
class SimpleTouchController;

namespace Velkaro {

// Declared rather than included: Car has a `gameController` handle of its own, and headers
// including each other would form a circle.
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
  // This flag, `isGameOver` and `isPaused` are separate and all start false; nothing in the types
  // stops two of them being true at once.
  bool gameStarted = false;
  platform::TransformRef readyGoEffect;
  int score = 0;
  int coins = 0;
  int scorePerSecond = 1;
  platform::TransformRef scoreText;
  platform::TransformRef coinsText;
  platform::ObjectRef coinsCounter;
  std::string scoreTextSuffix = "$";
  std::string moneyPlayerPrefs = "Money";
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
  // A second handle to a Car, separate from `playerObject`: setting one leaves the other as it
  // was.
  platform::Ref<Car> _player;
  float spawnDelayCount = 0;
  float spawnFrequency = 0;
  platform::render::MaterialRef groundMaterial;
  /// The single instance; reads empty once its scene is gone.
  static platform::Ref<GameController> _instance;
  bool _touchControl = false;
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

  void StartGame();
  void ChangeScore(int changeValue);
  void ChangeCoinsCount(int changeValue);
  void ChangeHealth(float changeValue);
  void CheckBestScore();
  void SetScoreMultiplier(int setValue);
  void ScorePerSecond();
  void Pause(bool showMenu);
  void Unpause();
  // This, showads and _update return a Routine, unlike the plain calls around them.
  platform::Routine GameOver(float delay);
  platform::Routine showads();
  void Restart();
  void MainMenu();
  void GameStartLog();
  void GameFinishLog(bool flag);
  platform::Routine _update();
  void SetControls();
  void ToggleControls();
  void Move();
  void MoveLeft(bool flag);
  void MoveRight(bool flag);
  // Takes the same kind of list as `hurdlesTospawn`, by const reference, so a call cannot change
  // it.
  void Spawn(const std::vector<platform::TransformRef>& spawnArray, int spawnIndex, platform::Vec2 spawnGap);

  static void Register();
};

}  // namespace Velkaro
