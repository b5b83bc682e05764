#pragma once
// The balance report: what each autoplay run of `velkaro balance` ended with, read from its summary
// line, and the three ways it is shown: balance.csv (one row per run), balance.svg (a chart per car
// of survival time and score, with medians) and the table printed at the end.
#include <cstdint>
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

namespace platform::app {

struct BalanceRun {
  int car = 0;       // shop index
  std::string name;  // the car's name in the shop; empty: "car <index>"
  uint32_t seed = 0;
  bool finished = false;  // the run printed its summary line
  float survived = 0;     // seconds of game time
  int score = 0;
  int coins = 0;               // the coin balance after the run
  std::optional<int> enemies;  // enemy cars met, when the summary line counts them
  std::string ended;           // "died", "time", or why the run gave no summary
  std::string cause;           // what ended it: "time", or what dealt the last hit ("Rock", "EnemyCar", "BossCar")
};

/// Reads the summary line ("run: score=.. survived=..s ended=.. ...") out of a run's output into `run`;
/// keys the line lacks keep their values. False when the output has no such line.
bool ReadRunLine(std::string_view output, BalanceRun& run);

/// The median of `values`; 0 for none.
float Median(std::vector<float> values);

/// The car's name as the report shows it.
std::string CarName(const BalanceRun& run);

/// balance.csv: a header, then one row per run in the order given.
void WriteBalanceCsv(std::ostream& out, const std::vector<BalanceRun>& runs);
/// balance.svg: one row per car, with the survival times and the scores of its finished runs as dots
/// (died or out of time) and their medians as lines, on axes shared by every car.
void WriteBalanceSvg(std::ostream& out, const std::vector<BalanceRun>& runs);
/// The per-car summary table: runs, deaths, failures, the medians and the causes of death, most
/// frequent first ("EnemyCar 3, Rock 1").
std::string BalanceTable(const std::vector<BalanceRun>& runs);

}  // namespace platform::app
