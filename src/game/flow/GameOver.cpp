// The end of a run: counting the failure, banking the score, the records, the game-over screen
// and the interstitial after every second failure.
#include "game/flow/GameController.h"

#include "game/flow/FlowPrefKeys.h"
#include "game/flow/RunStats.h"
#include "game/flow/SceneHelpers.h"
#include "engine/audio/SoundSource.h"
#include "engine/core/Engine.h"
#include "engine/base/Math.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/data/Texts.h"
#include "engine/time/Clock.h"
#include "engine/ui/UiText.h"
#include "game/services/AdsUtility.h"

#include <string>

namespace Velkaro {

namespace {
void SetChildText(const platform::Component& owner, platform::Transform& parent, const std::string& path, int value) {
  platform::SceneObject* child = parent.object().FindChild(path);
  auto* text = child ? child->Get<platform::ui::UiText>() : nullptr;
  if (Required(owner, text != nullptr, "gameOverCanvas (a text at " + path + ")")) text->SetLocalText(platform::LocalText::OfInteger(value));
}
}  // namespace

// A controller serves one run, so a repeated message neither counts nor banks a second time. The
// per-second score stops here so that the banked, shown and best scores agree.
platform::Routine GameController::GameOver(float delay) {
  if (isGameOver) co_return;
  isGameOver = true;
  RunStats::Current().endedAt = platform::GetClock().time();
  CancelCalls("ScorePerSecond");
  int failures = platform::SaturatingAdd(platform::Prefs().GetInt(kFailingCountKey, 0), 1);
  platform::Prefs().SetInt(kFailingCountKey, failures);
  AdsUtility::logEvent("Failed" + std::to_string(failures));
  co_await platform::WaitSeconds(delay);
  SetShown(pauseCanvas, false);
  SetShown(gameCanvas, false);
  int banked = platform::SaturatingAdd(platform::Prefs().GetInt(moneyPlayerPrefs, 0), score);
  platform::Prefs().SetInt(moneyPlayerPrefs, banked);
  if (gameOverCanvas) ShowGameOverScreen();
  GameFinishLog(false);
}

void GameController::ShowGameOverScreen() {
  platform::Transform& screen = *gameOverCanvas;
  screen.object().SetActive(true);
  SetChildText(*this, screen, "Base/TextScore", score);
  if (score > highScore) {
    highScore = score;
    platform::Prefs().SetInt(SceneHighScoreKey(platform::GetScenes().activeSceneName()), score);
  }
  SetChildText(*this, screen, "Base/TextHighScore", highScore);
  // The line is optional: a game-over screen without it still ends the run.
  if (platform::SceneObject* line = screen.object().FindChild("Base/Banked")) {
    if (auto* text = line->Get<platform::ui::UiText>()) text->SetLocalText(platform::LocalText::Key("gameover.banked").WithInteger("coins", score));
  }
  PlayGameOverSound();
  StartRoutine(showads());
}

void GameController::PlayGameOverSound() {
  if (!soundSource || !soundGameOver) return;
  auto* source = soundSource->Get<platform::audio::SoundSource>();
  if (!source) return;
  source->SetPitch(1);
  source->PlayOnce(soundGameOver.shared());
}

// Counted across launches: the first failure after an install gives no interstitial, the second
// one does. Leaving the scene during the wait keeps the count at 1 for the next failure.
platform::Routine GameController::showads() {
  if (platform::Prefs().GetInt(kLevelFailCountKey, 0) == 1) {
    float clipLength = 0;
    if (Required(*this, bool(failAnimationClip), "failAnimationClip")) clipLength = failAnimationClip->length;
    co_await platform::WaitSeconds(clipLength + 0.5f);
    AdsUtility::showAd();
    platform::Prefs().SetInt(kLevelFailCountKey, 0);
  } else {
    platform::Prefs().SetInt(kLevelFailCountKey, 1);
  }
}

}  // namespace Velkaro
