// Cached world matrices against a plain walk of the parent chain, and the moved-object channels.
#include "support/EngineTest.h"

#include "engine/base/Random.h"
#include "engine/core/SceneObject.h"

#include <algorithm>
#include <map>
#include <stdexcept>

using namespace platform;
using velkaro_test::EngineTest;

namespace {

// Compares the world's cached matrices and moved lists with answers worked out the slow way.
// PlainWorld multiplies a matrix afresh from the local ones, and Names turns a list of ids into
// counts by name, so that a duplicate shows and the order does not matter. A channel gathers moved
// objects while it is open; TakeMoved replaces the contents of the vector it is given with that
// list and empties the channel. Tests therefore take once after their setup, to start from an
// empty channel, before they move anything.
class MovedObjectsTest : public EngineTest {};

// The object-to-world matrix multiplied out from the root down, with nothing cached.
glm::mat4 PlainWorld(const SceneObject& object) {
  const SceneObject* parent = object.parent();
  // Groups the product from the root, as ((root * a) * b). The tests compare matrices exactly, and
  // float products grouped in another way can differ in their last bits.
  return parent ? PlainWorld(*parent) * object.transform().localMatrix() : object.transform().localMatrix();
}

bool IsInside(const SceneObject& object, const SceneObject& root) {
  // The walk starts at the object itself, so an object counts as inside itself. That rules out
  // making it its own parent as well as hanging it under one of its descendants.
  for (const SceneObject* at = &object; at; at = at->parent()) {
    if (at == &root) return true;
  }
  return false;
}

std::map<std::string, int> Names(World& world, const std::vector<ObjectId>& ids) {
  std::map<std::string, int> names;
  for (ObjectId id : ids) {
    // Ids whose object is gone are skipped; an object listed twice gets a count of 2 and fails the
    // comparison with 1.
    if (SceneObject* object = world.Resolve(id)) ++names[object->name()];
  }
  return names;
}

TEST_F(MovedObjectsTest, WorldMatricesMatchAPlainWalkAfterEveryEditAndRead) {
  const int channel = world().OpenMovedChannel();
  std::vector<ObjectId> moved;
  std::vector<SceneObject*> objects;
  for (int i = 0; i < 8; ++i) objects.push_back(&world().Create("o" + std::to_string(i)));
  // Objects that are not live are never reported as moved, but their matrices must follow all the same.
  for (int i = 0; i < 3; ++i) objects.push_back(&world().CreateStaged("staged" + std::to_string(i), nullptr));
  Random random(11);
  // Range leaves out its upper bound for integers, so the draw is always a valid index.
  auto any = [&]() -> SceneObject& { return *objects[size_t(random.Range(0, int(objects.size())))]; };
  auto coordinate = [&] { return random.Range(-5.0f, 5.0f); };
  for (int step = 0; step < 600; ++step) {
    SceneObject& object = any();
    Transform& t = object.transform();
    // Draws 0 to 5: five kinds of edit, and a plain read in the default branch.
    switch (random.Range(0, 6)) {
      case 0: t.SetLocalPosition({coordinate(), coordinate(), coordinate()}); break;
      case 1: t.Rotate({coordinate() * 10, coordinate() * 10, 0}); break;
      // The x and z scales stay between 0.5 and 1.5. A scale of zero could not be inverted, which
      // setting a world position or reparenting with the world pose kept needs in the children
      // below.
      case 2: t.SetLocalScale({1 + coordinate() / 10, 1, 1 + coordinate() / 10}); break;
      case 3: t.SetPosition({coordinate(), coordinate(), coordinate()}); break;
      case 4: {
        SceneObject& parent = any();
        // The first letter of the name tells live objects from staged ones, and the test links
        // only objects of the same kind.
        const bool sameKind = object.name().starts_with("o") == parent.name().starts_with("o");
        if (sameKind && !IsInside(parent, object)) {
          // One accepted draw in four makes the object a root, and half of them keep the world
          // pose while the others keep the local one.
          object.SetParent(random.Range(0, 4) == 0 ? nullptr : &parent, random.Range(0, 2) == 0);
        }
        break;
      }
      default: (void)t.InverseTransformPoint({1, 2, 3}); break;  // reads leave the chain above clean
    }
    // Taking only on some steps lets edits meet both objects that already wait in the channel and
    // objects it has just handed out.
    if (step % 7 == 0) world().TakeMoved(channel, moved);
    for (const SceneObject* o : objects) {
      ASSERT_EQ(o->transform().localToWorld(), PlainWorld(*o)) << "object " << o->path() << " after step " << step;
    }
  }
}

TEST_F(MovedObjectsTest, EachChannelReportsAMovedSubtreeOnceBetweenItsOwnTakes) {
  const int early = world().OpenMovedChannel();
  const int late = world().OpenMovedChannel();
  SceneObject& car = world().Create("car");
  for (const char* part : {"base", "chassis"}) world().Create(part, &car);
  SceneObject& wheel = world().Create("wheel", &world().Create("axle", &car));
  SceneObject& staged = world().CreateStaged("staged", nullptr);
  std::vector<ObjectId> moved;
  world().TakeMoved(early, moved);
  // The vector is shared by both channels, since a take replaces what the previous one left in it.
  world().TakeMoved(late, moved);

  // The staged object is missing on purpose: it is moved below, but is not live and so must not be
  // listed.
  const std::map<std::string, int> wholeCar{{"axle", 1}, {"base", 1}, {"car", 1}, {"chassis", 1}, {"wheel", 1}};
  car.transform().Translate({0, 0, 1});
  (void)wheel.transform().position();  // a read between two moves must not hide the second from anyone
  car.transform().Translate({0, 0, 1});
  EXPECT_EQ(wheel.transform().localToWorld(), PlainWorld(wheel));
  wheel.transform().Rotate({30, 0, 0});
  staged.transform().SetLocalPosition({1, 0, 0});
  world().TakeMoved(early, moved);
  EXPECT_EQ(Names(world(), moved), wholeCar);

  // The early channel was emptied just now and gets the wheel alone. The late one has not been
  // read since the car moved, so it still owes the whole car, with the wheel in it once.
  wheel.transform().Rotate({30, 0, 0});
  world().TakeMoved(early, moved);
  EXPECT_EQ(Names(world(), moved), (std::map<std::string, int>{{"wheel", 1}}));
  world().TakeMoved(late, moved);
  EXPECT_EQ(Names(world(), moved), wholeCar) << "the later channel sees each object once, however often it moved";

  world().TakeMoved(early, moved);
  EXPECT_TRUE(moved.empty());
  world().TakeMoved(late, moved);
  EXPECT_TRUE(moved.empty());

  // A child that joins a moved parent is reported with its new pose, in both channels.
  car.transform().Translate({0, 0, 1});
  SceneObject& loose = world().Create("loose");
  // Only the early channel is emptied here, after the car's move. It then reports just the loose
  // object, while the late one reports the car and the loose object together.
  world().TakeMoved(early, moved);
  // Passing false keeps the local pose. It is still the identity, so the object ends up with
  // exactly the car's matrix, as the last check expects.
  loose.SetParent(&car, false);
  world().TakeMoved(early, moved);
  EXPECT_EQ(Names(world(), moved), (std::map<std::string, int>{{"loose", 1}}));
  world().TakeMoved(late, moved);
  EXPECT_EQ(Names(world(), moved)["loose"], 1);
  EXPECT_EQ(Names(world(), moved)["car"], 1);
  EXPECT_EQ(loose.transform().localToWorld(), car.transform().localToWorld());
}

TEST_F(MovedObjectsTest, AChannelBeyondTheObjectsMarksIsRefusedAndTheOthersGoOn) {
  int last = world().OpenMovedChannel();  // the fixture's systems may hold channels already
  while (last + 1 < int(kMovedChannels)) last = world().OpenMovedChannel();
  // Channel numbers stay below kMovedChannels. The loop above stops once the highest one is handed
  // out, so the next request must throw, and the takes that follow show that the refusal left the
  // last channel working.
  EXPECT_THROW(world().OpenMovedChannel(), std::length_error);

  SceneObject& car = world().Create("car");
  std::vector<ObjectId> moved;
  world().TakeMoved(last, moved);
  car.transform().Translate({0, 0, 1});
  world().TakeMoved(last, moved);
  EXPECT_EQ(Names(world(), moved), (std::map<std::string, int>{{"car", 1}}));
}

TEST_F(MovedObjectsTest, AClosedChannelIsHandedOutAgainEmptyAndTheOthersGoOn) {
  const int kept = world().OpenMovedChannel();
  SceneObject& car = world().Create("car");
  std::vector<ObjectId> moved;
  world().TakeMoved(kept, moved);
  // Each round opens two channels, so the loop makes six times as many requests as there are
  // channels. It would end in a length_error if closing did not give a channel back.
  for (size_t round = 0; round < 3 * kMovedChannels; ++round) {
    const int channel = world().OpenMovedChannel();
    // This move is left untaken in the channel when it closes; the reopened one must not inherit
    // it.
    car.transform().Translate({0, 0, 1});
    world().CloseMovedChannel(channel);
    car.transform().Translate({0, 0, 1});  // a closed channel collects nothing
    const int reopened = world().OpenMovedChannel();
    world().TakeMoved(reopened, moved);
    EXPECT_TRUE(moved.empty()) << "round " << round;
    car.transform().Translate({0, 0, 1});
    world().TakeMoved(reopened, moved);
    EXPECT_EQ(Names(world(), moved), (std::map<std::string, int>{{"car", 1}})) << "round " << round;
    world().CloseMovedChannel(reopened);
  }
  // This channel was not read during the loop, so the car's three moves in every round come down
  // to a single entry.
  world().TakeMoved(kept, moved);
  EXPECT_EQ(Names(world(), moved), (std::map<std::string, int>{{"car", 1}}));
}

}  // namespace
