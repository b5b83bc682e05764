#pragma once
// The preference keys the game controller writes, each spelled once. Stored files of earlier versions
// hold these exact names, so a key is never renamed.
#include <string>
#include <string_view>

namespace Velkaro {

/// int, all scenes' best score: raised during a run whenever the score passes it; default 0.
inline constexpr std::string_view kBestScoreKey = "BestScore";
/// int, runs started with a car; default 0.
inline constexpr std::string_view kPlayingCountKey = "PlayingCount";
/// int, game overs so far; default 0.
inline constexpr std::string_view kFailingCountKey = "FailingCount";
/// int, 1 after a failure without an interstitial, 0 after one with it; default 0.
inline constexpr std::string_view kLevelFailCountKey = "levelFailCount";
/// int, steering mode: 1 touch pad, 0 left and right buttons; default 1.
inline constexpr std::string_view kTouchControlsKey = "TouchControls";
/// int, 1 steers by tilting the phone instead of the pad or the buttons ("TouchControls"); default 0.
inline constexpr std::string_view kTiltSteeringKey = "TiltSteering";

/// int, one scene's high score, set at a game over that beats it; keyed by the scene's name; default 0.
inline std::string SceneHighScoreKey(std::string_view sceneName) { return std::string(sceneName) + "HighScore"; }

}  // namespace Velkaro
