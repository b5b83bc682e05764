// Lifecycle order, removal at the end of the frame, handles, activation and creation mid-frame.
#include "support/EngineTest.h"

#include "engine/core/Ref.h"

using namespace platform;
using velkaro_test::EngineTest;

namespace {

// Checks when the world calls a component's lifecycle methods, and how creation, removal,
// activation and reparenting change what an object sees. Recorder components append "label:event"
// strings to the vector that the global journal points at, which the fixture aims at its own
// events member for the length of a test. The tests act on objects, advance the world with Frames
// and compare the collected strings, clearing events between phases so that a comparison covers
// only the latest action. Creation and enabling are journaled inside the call that causes them,
// while starts and removals wait for a frame.
std::vector<std::string>* journal = nullptr;

class Recorder : public Component {
public:
  std::string label = "r";
  void Note(const char* event) {
    // The label is read at the moment of the event, so whatever happens before a test sets it is
    // journaled under "r". Without a journal the event is dropped.
    if (journal) journal->push_back(label + ":" + event);
  }
  void OnCreated() override { Note("created"); }
  void OnEnabled() override { Note("enabled"); }
  void OnStarted() override { Note("started"); }
  void OnFrame() override { Note("frame"); }
  void OnAfterFrame() override { Note("after"); }
  void OnPhysicsStep() override { Note("physics"); }
  void OnDisabled() override { Note("disabled"); }
  void OnDestroyed() override { Note("destroyed"); }
};

// Creates a child object with its own recorder during its first frame step.
class Spawner : public Component {
public:
  bool done = false;
  void OnFrame() override {
    if (done) return;
    // Set before the child is made; OnFrame runs again in later frames and must not spawn a second
    // one.
    done = true;
    if (journal) journal->push_back("spawner:made");
    // Add runs OnCreated and OnEnabled before it returns, so those two entries still carry "r" and
    // only later ones say "spawned".
    object().world().Create("spawned").Add<Recorder>().label = "spawned";
  }
};

class LifecycleTest : public EngineTest {
protected:
  void SetUp() override { journal = &events; }
  // A derived fixture's members are destroyed before its base, so events is gone while the base
  // still tears down what it holds. The null pointer keeps callbacks from that phase out of the
  // dead vector.
  void TearDown() override { journal = nullptr; }
  std::vector<std::string> events;
};

TEST_F(LifecycleTest, StepsRunInFrameOrder) {
  auto& object = GetWorld().Create("a");
  object.Add<Recorder>();
  EXPECT_EQ(events, (std::vector<std::string>{"r:created", "r:enabled"}));
  events.clear();
  // One frame of 0.02 s owes exactly one physics step; the start comes before it.
  Frames(1, 0.02f);
  EXPECT_EQ(events, (std::vector<std::string>{"r:started", "r:physics", "r:frame", "r:after"}));
  events.clear();
  // Destroy only marks the object: it still gets the frame and after steps of the coming frame,
  // and is disabled and destroyed at the end of it. The earlier 0.02 s were used up by one physics
  // step, so these 0.01 s owe none.
  GetWorld().Destroy(object);
  Frames(1, 0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"r:frame", "r:after", "r:disabled", "r:destroyed"}));
}

TEST_F(LifecycleTest, ObjectCreatedDuringAStepStartsBeforeItsFirstFrameStep) {
  GetWorld().Create("spawner").Add<Spawner>();
  Frames(1, 0.01f);
  // Created and enabled at once, before data could set the label.
  EXPECT_EQ(events, (std::vector<std::string>{"spawner:made", "r:created", "r:enabled"}));
  events.clear();
  // The two frames of 0.01 s add up to one physics step of 0.02 s, which falls in this second
  // frame. The start has to come ahead of it, not just ahead of the frame step.
  Frames(1, 0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"spawned:started", "spawned:physics", "spawned:frame", "spawned:after"}));
}

TEST_F(LifecycleTest, DestroyedObjectIsFoundForTheRestOfItsFrameOnly) {
  auto& object = GetWorld().Create("enemy");
  object.SetTag("Enemy");
  auto& recorder = object.Add<Recorder>();
  Ref<Recorder> handle(recorder);
  ObjectRef objectHandle(object);
  GetWorld().Destroy(object);
  GetWorld().Destroy(object);  // twice is harmless
  EXPECT_EQ(GetWorld().FindByTag("Enemy"), &object);
  EXPECT_TRUE(handle);
  EXPECT_TRUE(object.isDestroyed());
  Frames(1);
  EXPECT_EQ(GetWorld().FindByTag("Enemy"), nullptr);
  EXPECT_FALSE(handle);
  EXPECT_FALSE(objectHandle);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:destroyed"), 1);
  // A new object may reuse the slot; the old handle must not see it.
  auto& next = GetWorld().Create("next");
  // A dead handle keeps its id, which lets the test show that the new object sits at the same
  // index. The index alone therefore must not decide whether a handle resolves.
  EXPECT_EQ(next.id().index, objectHandle.id().index);
  EXPECT_FALSE(objectHandle);
}

TEST(WorldHandles, AHandleFromAnEarlierEngineNeverResolvesInALaterOne) {
  ObjectRef stale;
  {
    // The inner block ends the first engine before the second is built. Both give their first
    // object the same index, so only something beyond the index can keep the stale handle from
    // resolving.
    Engine first({VELKARO_TEST_FIXTURES, 1});
    stale = ObjectRef(first.world().Create("first"));
  }
  Engine second({VELKARO_TEST_FIXTURES, 1});
  SceneObject& same = second.world().Create("second");
  EXPECT_EQ(same.id().index, stale.id().index);
  EXPECT_FALSE(stale);
}

TEST_F(LifecycleTest, DestroyingAParentRemovesTheSubtree) {
  auto& parent = GetWorld().Create("parent");
  auto& child = GetWorld().Create("child", &parent);
  child.Add<Recorder>().label = "child";
  ObjectRef childHandle(child);
  GetWorld().Destroy(parent);
  Frames(1);
  EXPECT_FALSE(childHandle);
  EXPECT_EQ(std::count(events.begin(), events.end(), "child:destroyed"), 1);
}

TEST_F(LifecycleTest, DeactivationDisablesTheSubtreeAndActivationResumesWithoutNewStart) {
  auto& parent = GetWorld().Create("parent");
  auto& child = GetWorld().Create("child", &parent);
  child.Add<Recorder>().label = "child";
  Frames(1, 0.01f);
  events.clear();
  parent.SetActive(false);
  EXPECT_FALSE(child.activeInHierarchy());
  // The child's own switch is untouched; it is inactive only through its parent, which is why
  // reactivating the parent is enough to bring it back.
  EXPECT_TRUE(child.activeSelf());
  Frames(1, 0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"child:disabled"}));
  events.clear();
  parent.SetActive(true);
  // Of the three 0.01 s frames the second completes the 0.02 s of a physics step, while the child
  // is disabled. This third one owes none, hence no physics entry, and no second "started" either.
  Frames(1, 0.01f);
  EXPECT_EQ(events, (std::vector<std::string>{"child:enabled", "child:frame", "child:after"}));
}

TEST_F(LifecycleTest, InactiveObjectIsCreatedOnlyWhenFirstActivated) {
  auto& parent = GetWorld().Create("parent");
  parent.SetActive(false);
  auto& child = GetWorld().Create("child", &parent);
  child.Add<Recorder>().label = "child";
  Frames(2, 0.01f);
  EXPECT_TRUE(events.empty());
  parent.SetActive(true);
  // No frame runs in between: SetActive itself delivers the creation that Add held back under the
  // inactive parent, followed by the enabling.
  EXPECT_EQ(events, (std::vector<std::string>{"child:created", "child:enabled"}));
}

TEST_F(LifecycleTest, ReparentingKeepsTheWorldPose) {
  auto& a = GetWorld().Create("a");
  a.transform().SetPosition({10, 0, 0});
  a.transform().SetEulerAngles({0, 90, 0});
  auto& b = GetWorld().Create("b");
  b.transform().SetPosition({10, 0, 5});
  // SetParent without a second argument recomputes the local pose to hold the world pose. Had b
  // kept its local (10, 0, 5), the turned parent would have put it at (15, 0, -10).
  b.SetParent(&a);
  EXPECT_NEAR(b.transform().position().x, 10, 1e-4);
  EXPECT_NEAR(b.transform().position().z, 5, 1e-4);
  // Five units ahead of a world point becomes five units to the left of a car facing +X.
  EXPECT_NEAR(b.transform().localPosition().x, -5, 1e-4);
  EXPECT_EQ(a.FindChild("b"), &b);
  EXPECT_EQ(GetWorld().FindPath("a/b"), &b);
  b.SetParent(nullptr);
  EXPECT_EQ(GetWorld().FindPath("b"), &b);
  EXPECT_NEAR(b.transform().position().z, 5, 1e-4);
}

TEST_F(LifecycleTest, ObjectDestroyedBeforeItsStartNeverStarts) {
  auto& object = world().Create("short-lived");
  object.Add<Recorder>();
  world().Destroy(object);
  Frames(1);
  // The start is due in the first frame, but the object is already marked by then. It was created
  // in Add, so it still gets its one OnDestroyed.
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:started"), 0);
  EXPECT_EQ(std::count(events.begin(), events.end(), "r:destroyed"), 1);
  // Created and left pending when the engine goes away: torn down without a frame in between.
  world().Create("pending").Add<Recorder>();
}

}  // namespace
