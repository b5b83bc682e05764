// An input script that acts on what a player could not touch: the run goes on, each refused command is
// one line with its script line and frame, and the exit status says that the script did not play out.
#include "ProgramRun.h"

#include "engine/prefs/PrefsTestSupport.h"

#include <gtest/gtest.h>

namespace {

using faults_test::Disk;
using faults_test::ProgramOutput;
using faults_test::RunGame;

TEST(RefusedScriptTest, WhatIsHiddenOrCoveredIsRefusedAndTheExitStatusSaysSo) {
  prefs_test::TempDir dir;
  struct Case {
    const char* scene;
    const char* script;
    const char* refusal;  // the one refused line expected; null: none
  };
  const Case cases[] = {
      {"GamePlay", "5 click CanvasShop/Base/Select\n60 click CanvasPause/Base/Menu\n",
       "input script line 2, frame 60: refused `click CanvasPause/Base/Menu`: CanvasPause/Base/Menu is hidden or inactive"},
      {"GamePlay", "5 click CanvasShop/Base/Select\n60 click CanvasGame/PauseButton\n", nullptr},
      // The consent dialog lies over the title: a tap on START lands on the dialog.
      {"Launch", "10 click CanvasTitle/Start\n",
       "input script line 1, frame 10: refused `click CanvasTitle/Start`: CanvasTitle/Start is covered: a tap there "
       "reaches Consent/Dialog/Base"},
      // The privacy options panel lies over the dialog's answers.
      {"Launch", "10 click Consent/Dialog/Base/Options\n40 click Consent/Dialog/Base/Yes\n",
       "input script line 2, frame 40: refused `click Consent/Dialog/Base/Yes`: Consent/Dialog/Base/Yes is covered: "
       "a tap there reaches PrivacyOptions/Panel/Base"},
  };
  for (const Case& c : cases) {
    prefs_test::WriteBytes(dir / "s.txt", c.script);
    ProgramOutput run = RunGame({"--headless", "--scene", c.scene, "--frames", "90", "--input-script",
                                 (dir / "s.txt").string()},
                                dir.path(), Disk::Writable);
    SCOPED_TRACE(run.Text());
    const int refused = c.refusal ? 1 : 0;
    EXPECT_EQ(run.exitCode, refused);
    EXPECT_EQ(run.Count("refused `"), refused);
    EXPECT_EQ(c.refusal ? run.Count(c.refusal) : 0, refused);
    EXPECT_EQ(run.Count("input-script command(s) refused"), refused);
  }
}

}  // namespace
