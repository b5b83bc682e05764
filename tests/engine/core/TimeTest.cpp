// Time scale, timed calls, routines and their owners.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"

using namespace platform;
using velkaro_test::EngineTest;

namespace {

// Tests timed calls, routines and messages sent by name, under a clock whose scale the tests
// change. Counter and Waiter record what ran, and a Registration object enters their operations by
// name during static initialization, because the calls below name them with strings. Frames and
// Seconds advance the engine in real time, of which the clock's scale decides how much counts for
// scaled waits and physics. The scheduler's counts of live routines and pending calls show what is
// left once an object is deactivated or destroyed.
class Counter : public Component {
public:
  int ticks = 0;
  int physicsSteps = 0;
  std::vector<double> tickTimes;
  std::vector<int> received;
  void Tick() {
    ++ticks;
    tickTimes.push_back(GetClock().time());
  }
  void TakeInt(int value) { received.push_back(value); }
  void OnPhysicsStep() override { ++physicsSteps; }
};

class Waiter : public Component {
public:
  std::vector<std::string> marks;
  bool conditionMet = false;
  Routine WaitScaled(float seconds) {
    co_await WaitSeconds(seconds);
    marks.push_back("scaled@" + std::to_string(GetClock().frame()));
  }
  Routine WaitReal() {
    co_await WaitRealSeconds(0.5f);
    marks.push_back("real");
  }
  Routine Loop() {
    // The loop has no exit of its own: it runs until the scheduler drops the routine. The wait
    // inside it is what hands control back to the frame.
    for (;;) {
      co_await WaitSeconds(0.001f);
      marks.push_back("pass");
    }
  }
  Routine WaitCondition() {
    // The field is read through this at each check, so a change made after the routine started is
    // seen.
    co_await WaitUntil([this] { return conditionMet; });
    marks.push_back("condition");
  }
  Routine Named() {
    // Stands before the first wait, so it shows that StartRoutine runs the body at once up to that
    // point.
    marks.push_back("named-begin");
    co_await NextFrame();
    marks.push_back("named-end");
  }
};

struct Registration {
  Registration() {
    types().Add<Counter>("Counter").Op("Tick", &Counter::Tick).Op("TakeInt", &Counter::TakeInt);
    types().Add<Waiter>("Waiter").Op("Named", &Waiter::Named);
  }
};
const Registration registration;

class TimeTest : public EngineTest {};

TEST_F(TimeTest, TimeScaleFreezesAndHalvesTimedCallsAndPhysics) {
  auto& c = GetWorld().Create("c").Add<Counter>();
  c.CallAfter("Tick", 1.0f);
  Frames(1);
  engine().clock().SetScale(0);
  Seconds(5);
  EXPECT_EQ(c.ticks, 0);
  EXPECT_EQ(c.physicsSteps, 0);
  engine().clock().SetScale(0.5f);
  // At half speed 1.9 s add 0.95 s of scaled time, short of the 1 s the call waits for, and give
  // 0.95 / 0.02 = 47.5 physics steps. The 0.2 s further down add another 0.1 s and make the call
  // due.
  Seconds(1.9f);
  EXPECT_EQ(c.ticks, 0);
  // 2 s of real time at half speed is one scaled second: 50 steps of 0.02 s.
  EXPECT_NEAR(c.physicsSteps, 47, 2);
  Seconds(0.2f);
  EXPECT_EQ(c.ticks, 1);
}

TEST_F(TimeTest, RepeatingCallFirstAfterDelayThenEveryPeriod) {
  auto& c = GetWorld().Create("c").Add<Counter>();
  c.CallRepeating("Tick", 1.0f, 0.5f);
  Seconds(0.99f);
  EXPECT_EQ(c.ticks, 0);
  // Brings the time to 3.09 s: calls fall due at 1.0, 1.5, 2.0, 2.5 and 3.0, which makes five, and
  // the next would come at 3.5. The tolerance allows for a call running on the first frame that
  // reaches its time.
  Seconds(2.1f);
  ASSERT_EQ(c.ticks, 5);
  EXPECT_NEAR(c.tickTimes[0], 1.0, 0.02);
  EXPECT_NEAR(c.tickTimes[1], 1.5, 0.02);
  EXPECT_NEAR(c.tickTimes[4], 3.0, 0.02);
  c.CancelCalls("Tick");
  Seconds(2);
  EXPECT_EQ(c.ticks, 5);
  EXPECT_FALSE(c.IsCallPending("Tick"));
}

TEST_F(TimeTest, ZeroRateRepeatsOncePerFrame) {
  auto& c = GetWorld().Create("c").Add<Counter>();
  // A period of zero must not repeat within a frame, or that frame would never end.
  c.CallRepeating("Tick", 0, 0);
  Frames(5);
  EXPECT_EQ(c.ticks, 5);
}

TEST_F(TimeTest, ShortWaitEndsNextFrameAndNeverWhileFrozen) {
  auto& w = GetWorld().Create("w").Add<Waiter>();
  // The routine runs at once to its first wait, so no mark exists before a frame has passed.
  w.StartRoutine(w.Loop());
  EXPECT_TRUE(w.marks.empty());
  Frames(1);
  EXPECT_EQ(w.marks.size(), 1u);
  Frames(3);
  EXPECT_EQ(w.marks.size(), 4u);  // one pass per frame, never more
  engine().clock().SetScale(0);
  Frames(10);
  EXPECT_EQ(w.marks.size(), 4u);
}

TEST_F(TimeTest, RealTimeWaitRunsWhilePaused) {
  auto& w = GetWorld().Create("w").Add<Waiter>();
  engine().clock().SetScale(0);
  w.StartRoutine(w.WaitReal());
  // With the scale at 0 only real time counts: 0.45 s is short of the 0.5 s wait, 0.55 s is past
  // it.
  Seconds(0.45f);
  EXPECT_TRUE(w.marks.empty());
  Seconds(0.1f);
  EXPECT_EQ(w.marks, std::vector<std::string>{"real"});
}

TEST_F(TimeTest, ConditionWaitChecksFromTheNextFrame) {
  auto& w = GetWorld().Create("w").Add<Waiter>();
  // True before the routine starts, yet the wait still suspends; the first check comes with the
  // next frame.
  w.conditionMet = true;
  w.StartRoutine(w.WaitCondition());
  EXPECT_TRUE(w.marks.empty());
  Frames(1);
  EXPECT_EQ(w.marks, std::vector<std::string>{"condition"});
}

TEST_F(TimeTest, RoutinesEndWithTheirObjectOrItsDeactivation) {
  auto& a = GetWorld().Create("a");
  auto& wa = a.Add<Waiter>();
  wa.StartRoutine(wa.Loop());
  auto& b = GetWorld().Create("b");
  auto& wb = b.Add<Waiter>();
  wb.StartRoutine(wb.Loop());
  Frames(1);
  EXPECT_EQ(engine().scheduler().liveRoutines(), 2u);
  // Deactivation ends the routine inside the call, whereas Destroy further down needs the end of a
  // frame before its routine is gone.
  a.SetActive(false);
  EXPECT_EQ(engine().scheduler().liveRoutines(), 1u);
  GetWorld().Destroy(b);
  Frames(1);
  EXPECT_EQ(engine().scheduler().liveRoutines(), 0u);
  a.SetActive(true);
  Frames(3);
  EXPECT_EQ(wa.marks.size(), 1u);  // nothing resumed after the deactivation
}

TEST_F(TimeTest, TimedCallsEndWithTheirObjectButNotItsDeactivation) {
  auto& a = GetWorld().Create("a");
  auto& c = a.Add<Counter>();
  c.CallAfter("Tick", 0.1f);
  a.SetActive(false);
  // The call runs on an inactive object. Only destroying the object drops its calls, which the
  // second half checks with a new one.
  Seconds(0.2f);
  EXPECT_EQ(c.ticks, 1);
  c.CallAfter("Tick", 0.1f);
  GetWorld().Destroy(a);
  Seconds(0.2f);
  EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

// Calls belong to one component: cancelling or removing touches no other component's calls, on the
// same object or on an object that later takes the removed one's slot.
TEST_F(TimeTest, CancellingAndRemovalTouchOnlyTheirOwnCalls) {
  auto& a = GetWorld().Create("a");
  auto& first = a.Add<Counter>();
  auto& second = a.Add<Counter>();
  first.CallAfter("Tick", 0.1f);
  second.CallAfter("Tick", 0.1f);
  second.CallAfter("Tick", 0.2f);
  // Both components sit on one object and use the same operation name, so cancelling has to go by
  // component. The second keeps its calls at 0.1 s and 0.2 s.
  first.CancelCalls("Tick");
  EXPECT_FALSE(first.IsCallPending("Tick"));
  EXPECT_TRUE(second.IsCallPending("Tick"));
  Seconds(0.3f);
  EXPECT_EQ(first.ticks, 0);
  EXPECT_EQ(second.ticks, 2);

  auto& doomed = GetWorld().Create("doomed").Add<Counter>();
  doomed.CallAfter("Tick", 0.1f);
  GetWorld().Destroy(doomed.object());
  Frames(1);
  auto& heir = GetWorld().Create("heir").Add<Counter>();
  heir.CallAfter("Tick", 0.1f);
  first.CallAfter("Tick", 0.1f);
  Seconds(0.2f);
  // One tick, not two: the removed component's call was due as well and must not reach the object
  // that came after it.
  EXPECT_EQ(heir.ticks, 1);
  EXPECT_EQ(first.ticks, 1);
  EXPECT_EQ(engine().scheduler().pendingCalls(), 0u);
}

TEST_F(TimeTest, RoutineStartedByNameAndNumberConvertedForIntOperation) {
  auto& object = GetWorld().Create("o");
  auto& w = object.Add<Waiter>();
  auto& c = object.Add<Counter>();
  // A started routine gives a nonzero id, and its first mark is there before any frame runs.
  EXPECT_NE(w.StartRoutine("Named"), 0u);
  EXPECT_EQ(w.marks, std::vector<std::string>{"named-begin"});
  Frames(1);
  EXPECT_EQ(w.marks.back(), "named-end");
  // Numbers are rounded to the nearest int, not cut off: 2.6 gives 3 and -1.5 gives -2, where
  // cutting off would give 2 and -1.
  EXPECT_TRUE(object.Message("TakeInt", 2.6f));
  EXPECT_TRUE(object.Message("TakeInt", -1.5));
  EXPECT_EQ(c.received, (std::vector<int>{3, -2}));
}

TEST_F(TimeTest, MessageNobodyReceivesIsLoggedOnce) {
  auto& object = GetWorld().Create("Lonely");
  object.Add<Counter>();
  EXPECT_FALSE(object.Message("NoSuchOperation", 1));
  EXPECT_FALSE(object.Message("NoSuchOperation", 1));
  EXPECT_EQ(log_.Count("`NoSuchOperation` reaches nothing on object Lonely"), 1);
  // Here the operation exists but its argument cannot become an int, which is reported in a
  // message of its own.
  EXPECT_FALSE(object.Message("TakeInt", "text"));
  EXPECT_TRUE(log_.Contains("cannot take \"text\""));
}

TEST_F(TimeTest, RemoveAfterDestroysEvenAnInactiveObject) {
  auto& object = GetWorld().Create("temporary");
  // The countdown is set while the object is active and goes on after it is deactivated: still
  // there at 0.45 s, gone by 0.55 s.
  object.Add<Counter>().RemoveAfter(0.5f);
  object.SetActive(false);
  ObjectRef handle(object);
  Seconds(0.45f);
  EXPECT_TRUE(handle);
  Seconds(0.1f);
  EXPECT_FALSE(handle);
}

}  // namespace
