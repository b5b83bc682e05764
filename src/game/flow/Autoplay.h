#pragma once
// Headless play: a run of the gameplay scene driven by a steering bot through the same touch pad a
// player drags (or, replaying, by the recorded hands), ending with one summary line:
//   run: score=.. banked=.. coins=.. best=.. high=.. survived=..s ended=died|time seed=.. car=..
//        spawned=.. enemies=.. bosses=.. items=.. obstacles_hit=.. hurdles=.. cause=..
#include "app/CommandLine.h"
#include "engine/core/Engine.h"
#include "tools/script/ScreenDump.h"

#include <nlohmann/json.hpp>

#include <optional>
#include <string>
#include <vector>

namespace Velkaro {

struct RunSummary {
  int score = 0;
  int banked = 0;
  int coins = 0;
  int best = 0;
  int high = 0;
  float survived = 0;  // seconds of game time from run start
  bool died = false;
  uint32_t seed = 0;
  int car = 0;
  int spawned = 0;       // copies placed by the spawn groups
  int enemies = 0;       // enemy cars met (set up during the run)
  int bosses = 0;        // bosses placed
  int items = 0;         // items collected
  int obstaclesHit = 0;  // distinct obstacles that hurt the player's car
  int hurdles = 0;       // hurdles dropped
  std::string lastHit;   // template name of what last hurt the player's car

  /// What ended the run: "time", or for a death what dealt the last hit ("Rock", "EnemyCar", "BossCar";
  /// "unknown" when nothing had hit the car).
  std::string Cause() const;
  std::string Line() const;
};

/// Plays one run: loads "GamePlay", picks the car (the stored one, or `options.car`) through the
/// shop's own select operation, steers until the car dies or `options.seconds` of game time pass.
/// Nullopt, with `error` saying why (empty when the scene load already said it), when no run can start.
std::optional<RunSummary> PlayAutoRun(platform::Engine& engine, const platform::app::Options& options,
                                      std::string& error);

/// The run under way in the gameplay scene, however it is driven (a player, the bot, a replay), on the
/// seed it started on; nothing before a run has started. Its `survived` counts to the car's death or to now.
std::optional<RunSummary> RunSummaryNow();
/// The summary line of the run under way ("run: ..."), empty when there is none: what every recorded or
/// replayed run that the autoplay does not end prints, so a board server can read any run's score.
std::string RunSummaryLine(const platform::app::Options& options);

/// A hash of what a replay must reproduce: every car's position and health, and the score.
uint64_t WorldDigest();

/// The player's car as dump lines show it: position, yaw in degrees (-180 to 180), health, boosting,
/// and where its body and the other cars' bodies show through `view`; nothing while no run has a car.
std::optional<nlohmann::json> DescribePlayer(const platform::script::SceneView& view);

/// The names of the cars the shop of "GamePlay" offers, in shop order; loads that scene into `engine`.
std::vector<std::string> ShopCarNames(platform::Engine& engine);

/// The program's `--autoplay`: plays a run and prints its summary line; 1 when no run could start.
int RunAutoplay(platform::Engine& engine, const platform::app::Options& options);

}  // namespace Velkaro
