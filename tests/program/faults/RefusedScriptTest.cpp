// An input script that acts on what a player could not touch: the run goes on, each refused command is
// one line with its script line and frame, and the exit status says that the script did not play out.
#include "ProgramRun.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using faults_test::Disk;
using faults_test::ProgramOutput;
using faults_test::RunGame;

TEST(RefusedScriptTest, AClickOnTheHiddenPauseMenuIsRefusedAndTheExitStatusSaysSo) {
  prefs_test::TempDir dir;
  struct Case {
    const char* script;
    int exitCode;
  };
  for (Case c : {Case{"5 click CanvasShop/Base/Select\n60 click CanvasPause/Base/Menu\n", 1},
                 Case{"5 click CanvasShop/Base/Select\n60 click CanvasGame/PauseButton\n", 0}}) {
    prefs_test::WriteBytes(dir / "s.txt", c.script);
    ProgramOutput run = RunGame({"--headless", "--scene", "GamePlay", "--frames", "90", "--input-script",
                                 (dir / "s.txt").string()},
                                dir.path(), Disk::Writable);
    SCOPED_TRACE(run.Text());
    EXPECT_EQ(run.exitCode, c.exitCode);
    EXPECT_EQ(run.Count("refused `"), c.exitCode);
    EXPECT_EQ(run.Count("input script line 2, frame 60: refused `click CanvasPause/Base/Menu`: "
                        "CanvasPause/Base/Menu is hidden or inactive"),
              c.exitCode);
    EXPECT_EQ(run.Count("input-script command(s) refused"), c.exitCode);
  }
}

}  // namespace
