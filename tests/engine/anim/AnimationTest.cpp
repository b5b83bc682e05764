// Keyframe clips sampled at chosen times, played in scaled time, and colour gradients on particles.
#include "support/EngineTest.h"

#include "engine/anim/Animation.h"
#include "engine/anim/Animator.h"
#include "engine/anim/ClipFiles.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/ui/UiFade.h"

using namespace platform;
using namespace platform::anim;
using velkaro_test::EngineTest;

namespace {

// The clip loader is installed in the constructor, before a test can refer to a clip by name such
// as "Lift".
class AnimationTest : public EngineTest {
protected:
  AnimationTest() { InstallClipLoader(VELKARO_TEST_FIXTURES); }

  // Builds what the Lift clip moves: the height of a child named "Arm" and the alpha of the root's
  // UiFade. The tests read both back, so the child's name and the fade have to stay.
  SceneObject& MakeAnimated() {
    SceneObject& root = world().Create("Panel");
    root.Add<ui::UiFade>();
    world().Create("Arm", &root);
    Animation& animation = root.Add<Animation>();
    animation.clip = AssetRef<AnimationClip>("Lift");
    return root;
  }
};

TEST(CurveTest, HeldBeforeTheFirstKeyLinearBetweenHeldAfterTheLast) {
  // Between the keys the value climbs from 1 to 3 over one second, so time 1 is halfway and gives
  // 2. A curve without keys gives 0.
  Curve curve{"", "position.x", {{0.5f, 1}, {1.5f, 3}}};
  struct Case {
    float time, value;
  } cases[] = {{0, 1}, {0.5f, 1}, {1, 2}, {1.5f, 3}, {9, 3}};
  for (const Case& c : cases) EXPECT_FLOAT_EQ(curve.Evaluate(c.time), c.value) << c.time;
  EXPECT_FLOAT_EQ(Curve{}.Evaluate(1), 0);
}

TEST_F(AnimationTest, SampleAtChosenTimesPosesTheObjectNow) {
  SceneObject& panel = MakeAnimated();
  Animation& animation = *panel.Get<Animation>();
  EXPECT_FLOAT_EQ(animation.clipLength(), 1);
  // At 0.25 the arm is at 0.5 and alpha is 0.5. Alpha is full from 0.5 on, while the arm rises
  // until 1. Time 3 lies past the clip's end and holds the last pose.
  for (float t : {0.0f, 0.25f, 1.0f, 3.0f}) {
    animation.SetTime("Lift", t);
    animation.Sample();
    EXPECT_FLOAT_EQ(panel.FindChild("Arm")->transform().localPosition().y, 2 * std::min(t, 1.0f)) << t;
    EXPECT_FLOAT_EQ(panel.Get<ui::UiFade>()->alpha, std::min(t * 2, 1.0f)) << t;
  }
}

TEST_F(AnimationTest, PlayRunsInScaledTimeAndStopsAtTheEnd) {
  SceneObject& panel = MakeAnimated();
  Animation& animation = *panel.Get<Animation>();
  animation.Play();
  Seconds(0.5f);
  EXPECT_NEAR(panel.FindChild("Arm")->transform().localPosition().y, 1, 0.05);
  // Half the clip has played. If the stopped clock still let it advance, the next second would
  // finish it and isPlaying would fail. The 0.6 s afterwards brings it to about 1.1 s, past its
  // length of 1.
  engine().clock().SetScale(0);
  Seconds(1);
  EXPECT_TRUE(animation.isPlaying());
  engine().clock().SetScale(1);
  Seconds(0.6f);
  EXPECT_FALSE(animation.isPlaying());
  EXPECT_FLOAT_EQ(panel.FindChild("Arm")->transform().localPosition().y, 2);
}

TEST_F(AnimationTest, ABrokenClipFileIsReportedWithItsLine) {
  std::string error;
  // Both failures return null and fill error with a path that begins at the animations folder,
  // whatever directory was passed in.
  EXPECT_EQ(LoadClipFile(std::string(VELKARO_TEST_FIXTURES) + "/animations/Broken.json", "Broken", error), nullptr);
  EXPECT_EQ(error, "animations/Broken.json:1 a key is [time, value]");
  EXPECT_EQ(LoadClipFile("/nonexistent/Clip.json", "Clip", error), nullptr);
  EXPECT_EQ(error, "animations/Clip.json cannot be read");
}

TEST_F(AnimationTest, AnimatorSwitchesStatesByNameAndLogsUnknownOnes) {
  SceneObject& car = world().Create("Car");
  world().Create("Arm", &car);
  car.Add<ui::UiFade>();
  Animator& animator = car.Add<Animator>();
  // The first state becomes current without a Play call, once a frame has run.
  animator.states = {{"Move", AssetRef<AnimationClip>("Lift"), 1}, {"Skid", AssetRef<AnimationClip>("Lift"), 2}};
  Frames(1);
  EXPECT_EQ(animator.currentState(), "Move");
  animator.Play("Skid");
  EXPECT_EQ(animator.currentState(), "Skid");
  // An unknown name is only logged; the state that was current stays.
  animator.Play("Fly");
  EXPECT_EQ(animator.currentState(), "Skid");
  EXPECT_TRUE(log_.Contains("has no state \"Fly\""));
}

TEST(GradientTest, ColourAndAlphaBlendBetweenKeys) {
  // Colour and alpha have separate keys. The 0.5 alpha at the middle comes from the alpha keys, 1
  // down to 0, even though both colour keys carry an alpha of 1.
  Gradient g{{{0, {1, 0, 0, 1}}, {1, {0, 0, 1, 1}}}, {{0, 1}, {1, 0}}};
  Color mid = g.Evaluate(0.5f);
  EXPECT_FLOAT_EQ(mid.r, 0.5f);
  EXPECT_FLOAT_EQ(mid.b, 0.5f);
  EXPECT_FLOAT_EQ(mid.a, 0.5f);
  EXPECT_FLOAT_EQ(g.Evaluate(-1).r, 1);  // clamped
  EXPECT_EQ(Gradient{}.Evaluate(0.3f), (Color{1, 1, 1, 1}));
}

TEST_F(AnimationTest, AReplacedGradientColoursTheLiveParticles) {
  SceneObject& fx = world().Create("Sparks");
  ParticleEmitter& emitter = fx.Add<ParticleEmitter>();
  emitter.burst = 10;
  emitter.lifetime = 1;
  Frames(1);
  ASSERT_EQ(emitter.particles().size(), 10u);
  // The particles are already alive, so this passes only if colour is looked up in the current
  // gradient rather than fixed at birth. With no alpha keys, alpha stays 1.
  emitter.SetColorOverLifetime({{{0, {0, 1, 0, 1}}, {1, {0, 1, 0, 1}}}, {}});
  for (const Particle& p : emitter.particles()) EXPECT_EQ(emitter.ColorOf(p), (Color{0, 1, 0, 1}));
  Seconds(1.1f);
  EXPECT_TRUE(emitter.particles().empty());
}

}  // namespace
