// The program under odd arguments and odd files: a data folder it cannot name or make, pipes and devices
// where files belong, numbers that are no numbers, a store changed while the game holds it. It says what
// is wrong, exits with a failure code where it cannot go on, and never hangs.
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdlib>

#include "ProgramRun.h"
#include "app/DataFolder.h"
#include "engine/prefs/PrefsTestSupport.h"

namespace {

using faults_test::Disk;
using faults_test::ProgramOutput;
using faults_test::RunProgram;

// A child that still runs after this is hung: the alarm ends it, and the test sees a signal.
bool WithAlarm() {
  // A pending alarm survives exec, and SIGALRM ends a process that does not handle it, so the
  // limit holds for the program itself.
  alarm(30);
  return true;
}

// Runs the real program as a child process per call and judges it by exit code and output. Each
// test has its own temporary folder, passed as the data folder so that runs can build on what
// earlier ones stored.
class ProgramInputTest : public ::testing::Test {
protected:
  ProgramOutput Run(const std::vector<std::string>& args) { return RunProgram(args, WithAlarm); }
  std::string Dir() const { return dir_.path().string(); }

  prefs_test::TempDir dir_;
};

TEST_F(ProgramInputTest, ADataFolderThatCannotBeMadeOrNamedIsSaid) {
  // 300 characters is over the 255 bytes that common file systems allow for one name, so making
  // the folder fails whatever the user's rights are.
  std::string tooLong = Dir() + "/" + std::string(300, 'a');
  ProgramOutput game = Run({"--headless", "--frames", "2", "--data-dir", tooLong});
  EXPECT_EQ(game.exitCode, 0) << "the game falls back to keeping its data in memory\n" << game.Text();
  EXPECT_EQ(game.Count("cannot be made: File name too long"), 1) << game.Text();
  ProgramOutput prefs = Run({"prefs", "--data-dir", tooLong, "list"});
  // The same folder is fatal here: a prefs command has no use for a store that lives only in
  // memory, while the game can still be played.
  EXPECT_EQ(prefs.exitCode, 2) << prefs.Text();
  EXPECT_EQ(prefs.Count("cannot be made"), 1) << prefs.Text();

  // No HOME, no XDG_DATA_HOME, and the working folder deleted under the program.
  std::string gone = Dir() + "/gone";
  for (const std::vector<std::string>& args : {std::vector<std::string>{"--headless", "--frames", "2"},
                                               std::vector<std::string>{"prefs", "list"}}) {
    // This set-up replaces WithAlarm, so it sets the alarm itself. The folder must be entered
    // before it is removed; the process is then left with a working folder that has no path.
    // Removing it also lets the second round make it again.
    ProgramOutput run = RunProgram(args, [&] {
      alarm(30);
      unsetenv("HOME");
      unsetenv("XDG_DATA_HOME");
      return mkdir(gone.c_str(), 0700) == 0 && chdir(gone.c_str()) == 0 && rmdir(gone.c_str()) == 0;
    });
    EXPECT_EQ(run.exitCode, 2) << run.Text();
    EXPECT_EQ(run.Count("no data folder: HOME and XDG_DATA_HOME are unset and the working folder is gone"), 1)
        << run.Text();
  }
}

TEST_F(ProgramInputTest, PipesDevicesAndFoldersWhereFilesBelongNeitherHangNorPassAsEmpty) {
  // Opening a pipe for reading normally blocks until somebody opens it for writing, and nobody
  // does here, so a program that simply opened it would hang until the alarm.
  ASSERT_EQ(mkfifo((dir_ / "pipe").c_str(), 0600), 0);
  // The three kinds fail differently if read blindly: /dev/zero never ends, the pipe never starts,
  // and a folder opens but cannot be read as a file.
  struct Case {
    std::vector<std::string> args;
    const char* said;
  } cases[] = {
      {{"--headless", "--input-script", "/dev/zero"}, "/dev/zero: is not a regular file"},
      {{"--headless", "--input-script", Dir() + "/pipe"}, "/pipe: is not a regular file"},
      {{"--headless", "--input-script", Dir()}, ": is a folder, not a file"},
      {{"--replay", Dir() + "/pipe"}, "/pipe: is not a regular file"},
  };
  for (const Case& c : cases) {
    ProgramOutput run = Run(c.args);
    EXPECT_EQ(run.exitCode, 2) << testing::PrintToString(c.args) << "\n" << run.Text();
    EXPECT_EQ(run.Count(c.said), 1) << run.Text();
  }

  // A scene that is a pipe fails to load; a reminder file that is one reads as no reminders.
  std::filesystem::create_directories(dir_ / "assets" / "scenes");
  ASSERT_EQ(mkfifo((dir_ / "assets" / "scenes" / "Pipe.json").c_str(), 0600), 0);
  ProgramOutput scene = Run({"--headless", "--assets", Dir() + "/assets", "--scene", "Pipe", "--data-dir", Dir()});
  // The arguments are well formed and the failure comes only when the scene is loaded, so the code
  // is 1 and not the 2 of the cases above.
  EXPECT_EQ(scene.exitCode, 1) << scene.Text();
  EXPECT_EQ(scene.Count("Pipe.json is not a regular file"), 1) << scene.Text();

  std::filesystem::create_directories(dir_ / "data");
  ASSERT_EQ(mkfifo((dir_ / "data" / "notifications.json").c_str(), 0600), 0);
  // With the store a pipe too, one launch meets both bad files and must still run its five frames
  // and exit with 0.
  ASSERT_EQ(mkfifo((dir_ / "data" / "prefs.sqlite").c_str(), 0600), 0);
  ProgramOutput launch = Run({"--headless", "--scene", "Launch", "--frames", "5", "--data-dir", Dir() + "/data"});
  EXPECT_EQ(launch.exitCode, 0) << launch.Text();
  EXPECT_GE(launch.Count("notifications.json is not a regular file"), 1) << launch.Text();
  EXPECT_EQ(launch.Count("prefs.sqlite (it is not a regular file); it is left alone"), 1) << launch.Text();
  ProgramOutput list = Run({"prefs", "--data-dir", Dir() + "/data", "list"});
  // On the same folder the prefs command fails, because the store is all it works on; an empty
  // list with code 0 would pass the pipe off as an empty store.
  EXPECT_EQ(list.exitCode, 1) << list.Text();
  EXPECT_EQ(list.Count("prefs.sqlite: it is not a regular file"), 1) << list.Text();
}

TEST_F(ProgramInputTest, ArgumentsOutOfRangeAreRefusedAndAFailedAutoplayFails) {
  // Code 2 marks a value refused as an argument; code 1 marks arguments that read well but name a
  // car or a scene the run cannot have. "inf" and "nan" are here because the standard number
  // parsers accept them, and nan also slips past a check written as "value <= 0".
  struct Case {
    std::vector<std::string> args;
    int code;
    const char* said;
  } cases[] = {
      {{"--headless", "--autoplay", "--seconds", "inf"}, 2, "--seconds takes a finite number > 0"},
      {{"--headless", "--autoplay", "--seconds", "nan"}, 2, "--seconds takes a finite number > 0"},
      {{"--headless", "--autoplay", "--seconds", "1", "--car", "999"}, 1, "--car 999: the shop's cars are 0 to 5"},
      {{"--headless", "--autoplay", "--assets", Dir()}, 1, "scene \"GamePlay\" cannot be loaded"},
  };
  for (const Case& c : cases) {
    std::vector<std::string> args = c.args;
    // Each case gets a data folder inside the test's own, which keeps the child away from the
    // player's real one.
    args.insert(args.end(), {"--data-dir", Dir() + "/data"});
    ProgramOutput run = Run(args);
    EXPECT_EQ(run.exitCode, c.code) << testing::PrintToString(c.args) << "\n" << run.Text();
    EXPECT_EQ(run.Count(c.said), 1) << run.Text();
    EXPECT_EQ(run.Count("run: "), 0) << "no summary of a run that never ran\n" << run.Text();
  }
}

TEST_F(ProgramInputTest, PrefsListShowsKeysWithControlCharactersEscaped) {
  // Printed raw, the line break in this key would show a second entry, "BestScore = 99999", that
  // is not in the store, and the escape sequence would erase a line on the terminal.
  ASSERT_EQ(Run({"prefs", "--data-dir", Dir(), "set", "Money\nBestScore = 99999\x1b[2K", "tab\there"}).exitCode, 0);
  ProgramOutput list = Run({"prefs", "--data-dir", Dir(), "list"});
  EXPECT_EQ(list.exitCode, 0);
  // Comparing the whole output shows that the one entry takes exactly one line.
  EXPECT_EQ(list.lines, std::vector<std::string>{"\"Money\\nBestScore = 99999\\x1b[2K\" = \"tab\\there\""});
}

TEST_F(ProgramInputTest, TheStoreCannotBeChangedUnderARunningGame) {
  ASSERT_EQ(Run({"prefs", "--data-dir", Dir(), "set", "Money", "10"}).exitCode, 0);
  {
    // The test process holds the lock for this block only; the closing brace releases it, which
    // the last set relies on.
    platform::app::GameLock game(dir_.path());  // what a running game holds
    ProgramOutput set = Run({"prefs", "--data-dir", Dir(), "set", "Money", "999999"});
    EXPECT_EQ(set.exitCode, 1);
    EXPECT_EQ(set.Count("another copy of the game (or a prefs command) is using the data folder"), 1) << set.Text();
    EXPECT_EQ(Run({"prefs", "--data-dir", Dir(), "clear"}).exitCode, 1);
    // Reading works under the lock, and the 10 also proves that the refused set and clear changed
    // nothing.
    EXPECT_EQ(Run({"prefs", "--data-dir", Dir(), "get", "Money"}).lines, std::vector<std::string>{"10"})
        << "reading is harmless";
  }
  EXPECT_EQ(Run({"prefs", "--data-dir", Dir(), "set", "Money", "20"}).exitCode, 0) << "the game has quit";
}

TEST_F(ProgramInputTest, ChangesThatCannotBeSavedAreSaidAtExit) {
  // The first set runs on a good disk, so a store with a balance exists before the game is started
  // with the disk full.
  ASSERT_EQ(Run({"prefs", "--data-dir", Dir(), "set", "Money", "10"}).exitCode, 0);
  ProgramOutput run = faults_test::RunGame({"--headless", "--autoplay", "--seconds", "3"}, dir_.path(), Disk::Full);
  EXPECT_EQ(run.Count("could not be saved"), 1) << run.Text();
}

}  // namespace
