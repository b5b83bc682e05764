// Colour cycling, the real-time interface animation, timed removal, effect chains and particle tints.
#include "MenuTest.h"

#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiImage.h"
#include "game/menus/AnimateColors.h"
#include "game/menus/AnimateUI.h"

namespace {

using platform::Color;
using velkaro_test::kFrame;
using Velkaro::AnimateColors;

// Measures the menu effects against the clock. A test starts from a freshly loaded Effects scene,
// lets a known number of frames or seconds pass, then reads the component, its picture or the
// number of objects tagged Effect. SetUp runs no frame after loading, so a test can still change
// fields before the first update and counts its time from zero. Colour steps and effect chains
// accumulate time, which makes the order and length of the waits part of each check.
const Color kRed{1, 0, 0, 1}, kBlue{0, 0, 1, 1};

// Compares channel by channel, so a failure names the one that is off. Callers pass 1e-5 for a
// computed blend and 0.01 for a colour that has settled.
void ExpectColor(const Color& actual, const Color& expected, float tolerance) {
  EXPECT_NEAR(actual.r, expected.r, tolerance);
  EXPECT_NEAR(actual.g, expected.g, tolerance);
  EXPECT_NEAR(actual.b, expected.b, tolerance);
  EXPECT_NEAR(actual.a, expected.a, tolerance);
}

class EffectsTest : public menus_test::MenuTest {
protected:
  void SetUp() override { ASSERT_TRUE(engine().scenes().LoadNow("Effects")); }
  AnimateColors& colors() { return Get<AnimateColors>("Colors"); }
  Color shown() { return Get<platform::ui::UiImage>("Colors").color; }
  size_t Effects() { return world().FindAllByTag("Effect").size(); }
};

TEST_F(EffectsTest, ColoursStartAtTheFirstEntryAndStepOnTheFirstFrame) {
  Frames(1);
  EXPECT_EQ(colors().colorIndex, 1);
  const float t = kFrame;  // changeSpeed 1 × one frame
  // The first frame already steps from index 0 to 1 and blends red towards green by t, hence 1 - t
  // of red and t of green.
  ExpectColor(shown(), {1 - t, t, 0, 1}, 1e-5f);
  Frames(29);
  EXPECT_EQ(colors().colorIndex, 1);
  // Steps fall at 0 s, about 1 s and about 2 s. Frame 30 lies before the second step, frame 90
  // between the second and the third.
  Frames(60);
  EXPECT_EQ(colors().colorIndex, 2) << "one step per second, plus a frame at each reset";
}

TEST_F(EffectsTest, ColourTimelineFollowsChangeTimeAndLooping) {
  struct Case {
    float changeTime;
    bool isLooping;
    int index;
    Color settlesNear;
  } cases[] = {
      {1, true, 0, kRed},      // third step at about 2 s wraps to the first colour
      {1, false, 2, kBlue},    // holds the last colour
      {0, true, 0, kRed},      // never steps: stays on the first colour
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.changeTime << (c.isLooping ? " looping" : " once"));
    // Reloading resets the index and the colour that the previous row left behind.
    ASSERT_TRUE(engine().scenes().LoadNow("Effects"));
    colors().changeTime = c.changeTime;
    colors().isLooping = c.isLooping;
    colors().changeSpeed = 20;  // settles within each step
    // Long enough for the third step but not for a fourth: looping goes 1, 2, 0, while a single
    // pass goes 1, 2 and holds.
    Frames(150);
    EXPECT_EQ(colors().colorIndex, c.index);
    ExpectColor(shown(), c.settlesNear, 0.01f);
  }
}

TEST_F(EffectsTest, PausedColoursHoldTheFirstEntry) {
  Frames(30);
  colors().Pause(true);
  Frames(1);
  // Pausing does not freeze the blend reached after 30 frames; it puts the first colour back.
  EXPECT_EQ(shown(), kRed);
  colors().Pause(false);
  Frames(30);
  EXPECT_NE(shown(), kRed);
}

TEST_F(EffectsTest, InterfaceAnimationRunsToItsEndWhileTheGameIsPaused) {
  // Time is stopped before the object is activated, so the whole animation has to run on real
  // time.
  platform::GetClock().SetScale(0);
  At("Intro").SetActive(true);
  auto& ui = Get<Velkaro::AnimateUI>("Intro");
  EXPECT_TRUE(ui.isAnimating);
  Seconds(0.5f);
  // Half a second is half of the way from 0 to 10; the tolerance of 0.3 allows for where the
  // frames fall.
  EXPECT_NEAR(At("Intro").transform().position().x, 5, 0.3f);
  Seconds(0.6f);
  EXPECT_FALSE(ui.isAnimating);
  EXPECT_FLOAT_EQ(At("Intro").transform().position().x, 10) << "the final pose";
  EXPECT_EQ(platform::GetClock().time(), 0) << "no scaled time passed";
}

TEST_F(EffectsTest, DestroyMeRemovesItsObjectAfterTenSeconds) {
  // The reference turns false once the object is gone, where a plain pointer would dangle.
  platform::ObjectRef doomed(At("Doomed"));
  Seconds(9.9f);
  EXPECT_TRUE(doomed);
  Seconds(0.2f);
  EXPECT_FALSE(doomed);
}

TEST_F(EffectsTest, EffectChainSpawnsBothEffectsInEveryCycle) {
  Frames(1);
  ASSERT_EQ(Effects(), 1u) << "the effect at 0 s";
  EXPECT_EQ(world().FindByTag("Effect")->transform().position(), platform::Vec3(5, 0, 0)) << "at its locator";
  Seconds(0.9f);
  EXPECT_EQ(Effects(), 1u);
  Seconds(0.2f);
  EXPECT_EQ(Effects(), 2u) << "the effect at 1 s";
  // The waits add up to about 3.1 s here and 4.1 s at the end: effects at 0 s and 1 s, then the
  // same pair again one cycle later.
  Seconds(2.0f);
  EXPECT_EQ(Effects(), 3u) << "the second cycle starts";
  Seconds(1.0f);
  EXPECT_EQ(Effects(), 4u);
}

TEST_F(EffectsTest, ParticleColourChangerForcesItsGradient) {
  Frames(1);
  const auto& gradient = Get<platform::anim::ParticleEmitter>("Sparks").colorOverLifetime();
  // Asserted first because the next line indexes the keys.
  ASSERT_EQ(gradient.colorKeys.size(), 2u);
  EXPECT_EQ(gradient.colorKeys[0].color, (Color{1, 0.5f, 0, 1}));
}

}  // namespace
