// The balance command: summary lines read from run output, the report files written from them, and the
// runs played as child processes, each in a fresh data folder, with the progress shown.
#include "support/ScratchTest.h"

#include "app/Balance.h"
#include "app/BalanceReport.h"

#include <sys/stat.h>

#include <regex>
#include <sstream>

using namespace platform::app;
using velkaro_test::ScratchTest;

namespace {

// Builds a run as if its summary had been read. No enemies value and an empty cause stand for a
// summary that lacks those fields.
BalanceRun Finished(int car, uint32_t seed, float survived, int score, int coins, std::optional<int> enemies,
                    const char* ended, const char* cause = "") {
  BalanceRun run;
  run.car = car;
  run.seed = seed;
  run.finished = true;
  run.survived = survived;
  run.score = score;
  run.coins = coins;
  run.enemies = enemies;
  run.ended = ended;
  run.cause = cause;
  return run;
}

// Leaves finished and the numbers at their defaults and puts the reason in ended, the column where
// a finished run says how it ended.
BalanceRun Failed(int car, uint32_t seed, const char* why) {
  BalanceRun run;
  run.car = car;
  run.seed = seed;
  run.ended = why;
  return run;
}

// Moves on by one character after a match, so overlapping ones count too: "aa" is found twice in
// "aaa".
int Count(const std::string& text, const std::string& part) {
  int n = 0;
  for (size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

// The cases put a summary after other output, drop the line break, and leave out enemies or cause.
// Fields the run does not keep, such as banked and spawned, are passed over, and "run:" in the
// middle of a line does not count as a summary.
TEST(BalanceReportTest, SummaryLinesAreReadWhateverSurroundsThem) {
  struct Case {
    const char* output;
    bool found;
    float survived;
    int score, coins;
    std::optional<int> enemies;
    const char* ended;
    const char* cause;
  } cases[] = {
      {"Gamestarted_1\nrun: score=330 banked=0 coins=100 best=330 high=0 survived=30.0s ended=time seed=3 car=1 "
       "spawned=57 enemies=7 cause=time\n",
       true, 30, 330, 100, 7, "time", "time"},
      {"run: score=12 coins=5 survived=8.5s ended=died seed=3 car=1 cause=Rock", true, 8.5f, 12, 5, std::nullopt, "died",
       "Rock"},
      {"run: score=12 coins=5 survived=8.5s ended=died seed=3 car=1", true, 8.5f, 12, 5, std::nullopt, "died", ""},
      {"log: the run: score=1 is no summary\n", false, 0, 0, 0, std::nullopt, "", ""},
      {"crashed before its summary\n", false, 0, 0, 0, std::nullopt, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.output);
    // A fresh run for each case: where no summary is found, the checks below demand that its
    // fields still hold their defaults.
    BalanceRun run;
    EXPECT_EQ(ReadRunLine(c.output, run), c.found);
    EXPECT_EQ(run.finished, c.found);
    EXPECT_FLOAT_EQ(run.survived, c.survived);
    EXPECT_EQ(run.score, c.score);
    EXPECT_EQ(run.coins, c.coins);
    EXPECT_EQ(run.enemies, c.enemies);
    EXPECT_EQ(run.ended, c.ended);
    EXPECT_EQ(run.cause, c.cause);
    // Each summary that counts says car=1, so 0 can only be the untouched default.
    EXPECT_EQ(run.car, c.found ? 1 : 0);
  }
}

TEST(BalanceReportTest, MediansOfOddEvenAndNoValues) {
  EXPECT_FLOAT_EQ(Median({5, 1, 3}), 3);
  // Sorted, the values are 1, 3, 4, 10, and the median is the mean of the middle two, 3 and 4. The
  // input is out of order on purpose, and no values at all give 0.
  EXPECT_FLOAT_EQ(Median({4, 1, 3, 10}), 3.5f);
  EXPECT_FLOAT_EQ(Median({7}), 7);
  EXPECT_FLOAT_EQ(Median({}), 0);
}

// Shared by the three report tests below, so a changed row shifts the expected results of each.
// Car 0 has three finished runs, two of them deaths; car 1 has one death without enemies or cause
// and one run that failed.
const std::vector<BalanceRun> kRuns = {
    Finished(0, 1, 20, 200, 150, 4, "died", "Rock"),
    Finished(0, 2, 60, 600, 300, 9, "time", "time"),
    Finished(0, 3, 31.25f, 310, 220, 5, "died", "EnemyCar"),
    Finished(1, 1, 10, 90, 80, std::nullopt, "died"),
    Failed(1, 2, "failed (exit 3): no scene"),
};

TEST(BalanceReportTest, CsvHasOneRowPerRunWithEmptyCellsForWhatIsUnknown) {
  std::ostringstream csv;
  WriteBalanceCsv(csv, kRuns);
  // 31.25 is exact in binary, so rounding to one decimal is a tie that goes to the even digit,
  // 31.2. The failed run leaves its four number cells empty instead of writing zeros, and its
  // reason takes the ended column.
  EXPECT_EQ(csv.str(),
            "car,name,seed,survived,score,coins,enemies,ended,cause\n"
            "0,car 0,1,20.0,200,150,4,died,Rock\n"
            "0,car 0,2,60.0,600,300,9,time,time\n"
            "0,car 0,3,31.2,310,220,5,died,EnemyCar\n"
            "1,car 1,1,10.0,90,80,,died,\n"
            "1,car 1,2,,,,,failed (exit 3): no scene,\n");
}

TEST(BalanceReportTest, SvgShowsEachFinishedRunAndTheMediansPerCar) {
  std::ostringstream svg;
  WriteBalanceSvg(svg, kRuns);
  const std::string text = svg.str();
  // Searching backwards from position 0 can match only at the very start, which makes this a
  // "begins with" test.
  EXPECT_EQ(text.rfind("<svg xmlns=\"http://www.w3.org/2000/svg\"", 0), 0u);
  // The closing tag and its line break are 7 characters, so nothing may follow them.
  EXPECT_EQ(text.substr(text.size() - 7), "</svg>\n");
  // Two dots (survival, score) per finished run, plus the legend's two.
  EXPECT_EQ(Count(text, "<circle"), 2 * 4 + 2);
  // Three finished runs ended in death, two of car 0 and one of car 1, with two dots each; the run
  // that reached its time limit is not among them.
  EXPECT_EQ(Count(text, "class=\"died\"><title>"), 2 * 3);
  EXPECT_EQ(Count(text, ">car 0<"), 1);
  EXPECT_EQ(Count(text, ">car 1<"), 1);
  // Car 0 survived 20, 31.25 and 60 seconds, so its median prints as 31.2. Car 1 keeps the values
  // of its one finished run: had the failed run counted as zeros, the medians would be 5 and 45.
  // The "<" after a score makes sure that the number ends there.
  for (const char* median : {"median 31.2 s", "median 310.0<", "median 10.0 s", "median 90.0<"}) {
    EXPECT_EQ(Count(text, median), 1) << median;
  }
  // The run with the longest survival sits at the axis' end, shared by both cars.
  EXPECT_NE(text.find("<text x=\"510\" y=\"54\" class=\"tick\">60 s</text>"), std::string::npos) << text;
  EXPECT_EQ(Count(text, "<text"), Count(text, "</text>"));
}

TEST(BalanceReportTest, TableCountsRunsDeathsAndFailuresPerCar) {
  std::string table = BalanceTable(kRuns);
  // Causes of death: most frequent first, ties by name; a death with no cause recorded is unknown.
  EXPECT_NE(table.find("car 0     3     2       0        31.2    310    220      5.0              EnemyCar 1, Rock 1\n"),
            std::string::npos)
      << table;
  // Two runs, one death, one failure. The dash stands for the median of enemies, which no run of
  // this car recorded.
  EXPECT_NE(table.find("car 1     2     1       1        10.0     90     80        -              unknown 1\n"),
            std::string::npos)
      << table;
}

// A stand-in for the program: prints a summary made of its arguments, fails one run, and refuses a data
// folder that is missing or was used before.
const char* kFakeProgram = R"(#!/bin/sh
while [ $# -gt 0 ]; do
  case "$1" in
    --seed) seed=$2; shift ;;
    --car) car=$2; shift ;;
    --seconds) seconds=$2; shift ;;
    --data-dir) dir=$2; shift ;;
  esac
  shift
done
[ -d "$dir" ] && [ ! -e "$dir/used" ] || { echo "data folder $dir" >&2; exit 5; }
touch "$dir/used"
if [ "$car" = 1 ] && [ "$seed" = 2 ]; then echo "no scene" >&2; exit 3; fi
echo "Gamestarted_1"
echo "run: score=$((seed * 100 + car)) banked=0 coins=$car best=0 high=0 survived=${seconds}s ended=died seed=$seed car=$car enemies=$seed cause=EnemyCar"
)";

class BalanceRunTest : public ScratchTest {};

TEST_F(BalanceRunTest, PlaysEveryCarInChildProcessesAndWritesTheReport) {
  Write("fake.sh", kFakeProgram);
  // The script is started as a program, which needs the execute permission; without it the runs
  // would fail for the wrong reason.
  ASSERT_EQ(chmod(Path("fake.sh").c_str(), 0755), 0);
  BalanceOptions options{.runs = 3, .seconds = 7.5f, .jobs = 2, .out = Path("report")};
  std::ostringstream out, progress;
  // The second name holds a comma, quotes and angle brackets to exercise both the CSV quoting and
  // the SVG escaping. The result is 0 although one of the six runs fails.
  EXPECT_EQ(RunBalance(options, Path("fake.sh"), {"Sportster", "Big, \"bad\" <Titan>"}, std::nullopt, out, progress), 0);

  std::string csv = Read("report/balance.csv");
  // The values follow from the script: seed 3 of car 1 scores 3 * 100 + 1 = 301, with the car
  // number as coins and the seed as enemies. Seeds start at 1, and rows are ordered by car, then
  // seed, whichever child ends first.
  EXPECT_EQ(csv,
            "car,name,seed,survived,score,coins,enemies,ended,cause\n"
            "0,Sportster,1,7.5,100,0,1,died,EnemyCar\n"
            "0,Sportster,2,7.5,200,0,2,died,EnemyCar\n"
            "0,Sportster,3,7.5,300,0,3,died,EnemyCar\n"
            "1,\"Big, \"\"bad\"\" <Titan>\",1,7.5,101,1,1,died,EnemyCar\n"
            "1,\"Big, \"\"bad\"\" <Titan>\",2,,,,,failed (exit 3): no scene,\n"
            "1,\"Big, \"\"bad\"\" <Titan>\",3,7.5,301,1,3,died,EnemyCar\n");
  const std::string svg = Read("report/balance.svg");
  // Five of the six runs finished, with two dots each, plus the legend's two.
  EXPECT_EQ(Count(svg, "<circle"), 2 * 5 + 2);
  EXPECT_EQ(Count(svg, ">Sportster<"), 1);
  EXPECT_EQ(Count(svg, ">Big, \"bad\" &lt;Titan&gt;<"), 1);
  // The names' column is as wide as the longest name.
  EXPECT_NE(out.str().find("car                 runs"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nSportster              3     3       0"), std::string::npos) << out.str();
  EXPECT_NE(out.str().find("\nBig, \"bad\" <Titan>     3     2       1"), std::string::npos) << out.str();
  // The count is shown before any run has ended; the total is two cars times three runs.
  EXPECT_NE(progress.str().find("balance: 0/6 runs done"), std::string::npos);
  EXPECT_NE(progress.str().find("balance: 6/6 runs done"), std::string::npos) << progress.str();
}

TEST_F(BalanceRunTest, NoSummaryFromAnyRunIsAFailure) {
  Write("fails.sh", "#!/bin/sh\necho 'cannot open the display' >&2\nexit 1\n");
  ASSERT_EQ(chmod(Path("fails.sh").c_str(), 0755), 0);
  // More jobs than runs, so the job count must not lead to extra runs: the last check finds
  // exactly two.
  BalanceOptions options{.runs = 2, .seconds = 1, .jobs = 4, .out = Path("report")};
  std::ostringstream out, progress;
  // One summary is enough for success, as the test above shows; with none the result is 1.
  EXPECT_EQ(RunBalance(options, Path("fails.sh"), {"Sportster"}, std::nullopt, out, progress), 1);
  EXPECT_NE(progress.str().find("no run gave a summary"), std::string::npos) << progress.str();
  // The report is written even so, and both rows carry the exit code and what the program printed
  // to its error stream.
  EXPECT_EQ(Count(Read("report/balance.csv"), "failed (exit 1): cannot open the display"), 2);
}

}  // namespace
