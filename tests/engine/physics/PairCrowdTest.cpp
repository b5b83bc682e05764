// A crowd of scenery and moving bodies over many cells, some huge, some beyond the cells' numbers, on layers
// that do not all meet, switched off and removed now and then: every step's reports must be exactly those that a
// plain test of every pair gives, in the same order.
#include <algorithm>
#include <array>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "engine/base/Platform.h"
#include "engine/physics/CollisionWorld.h"

namespace platform::physics {
namespace {

struct Solid {
  bool ball;
  glm::vec3 centre;
  glm::vec3 half;  // a box's half extents; a ball's radius in x
  std::uint64_t body;
  bool trigger;
  int layer;
};

struct Placed : Solid {
  bool enabled = true;
  bool removed = false;
  ColliderId id;
};

bool Overlap(const Solid& a, const Solid& b) {
  if (a.ball && b.ball) return glm::distance(a.centre, b.centre) <= a.half.x + b.half.x;
  if (!a.ball && !b.ball) return glm::all(glm::lessThanEqual(glm::abs(a.centre - b.centre), a.half + b.half));
  const Solid& ball = a.ball ? a : b;
  const Solid& box = a.ball ? b : a;
  const glm::vec3 nearest = glm::clamp(ball.centre, box.centre - box.half, box.centre + box.half);
  return glm::distance(nearest, ball.centre) <= ball.half.x;
}

constexpr LayerBits kLayerOneMask = kAllLayers & ~(1u << 2);  // layer 1 does not meet layer 2

bool Reportable(const Placed& a, const Placed& b, bool layersOneAndTwoMeet) {
  if (a.removed || b.removed || !a.enabled || !b.enabled) return false;
  if ((!a.trigger && !b.trigger) || (a.body == 0 && b.body == 0) || a.body == b.body) return false;
  return layersOneAndTwoMeet || !((a.layer == 1 && b.layer == 2) || (a.layer == 2 && b.layer == 1));
}

std::vector<Contact> PlainReports(const std::vector<Placed>& solids, std::vector<ColliderPair>& before,
                                  bool layersOneAndTwoMeet) {
  std::vector<ColliderPair> now;
  for (size_t i = 0; i < solids.size(); ++i)
    for (size_t j = i + 1; j < solids.size(); ++j)
      if (Reportable(solids[i], solids[j], layersOneAndTwoMeet) && Overlap(solids[i], solids[j]))
        now.push_back(MakePair(solids[i].id, solids[j].id));
  std::sort(now.begin(), now.end());
  std::vector<Contact> reports;
  for (const ColliderPair& pair : now) {
    if (!std::binary_search(before.begin(), before.end(), pair))
      reports.push_back({pair.a, pair.b, ContactKind::Entered});
    reports.push_back({pair.a, pair.b, ContactKind::Stayed});
  }
  before = now;
  return reports;
}

// The crowd: 500 idle scenery colliders, some huge, some beyond the cells' numbers, some on cell corners, and 30
// bodies of three parts each; body 1 carries a huge trigger, body 2 drives among the far scenery.
class Crowd {
public:
  Crowd() {
    world.SetLayerMask(1, kLayerOneMask);
    for (int i = 0; i < 500; ++i) {
      Solid s{i % 2 == 0, Spot(), glm::vec3(Uniform(0.3f, 2.5f)), 0, i % 3 != 0, i % 3};
      if (s.ball) s.half = glm::vec3(s.half.x);
      if (i % 60 == 0) s.half *= 20.0f;                              // over a great many cells
      if (i % 83 == 0) s.centre += glm::vec3(3e7f, 0, 0);             // beyond the cells' numbers
      if (i % 7 == 0) s.centre = glm::round(s.centre / 8.0f) * 8.0f;  // on cell corners
      Add(s);
    }
    for (int part = 0; part < 90; ++part) {
      const std::uint64_t body = static_cast<std::uint64_t>(part / 3 + 1);
      Solid s{part % 2 == 1, Spot(), glm::vec3(Uniform(0.5f, 2)), body, part % 3 != 2, part % 3};
      if (s.ball) s.half = glm::vec3(s.half.x);
      if (body == 1 && part % 3 == 0) s.half = glm::vec3(60);
      if (body == 2) s.centre += glm::vec3(3e7f, 0, 0);
      Add(s);
    }
  }

  float Uniform(float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); }
  glm::vec3 Spot() { return {Uniform(-40, 40), Uniform(-6, 6), Uniform(-40, 40)}; }

  void Add(const Solid& shape) {
    Placed s;
    static_cast<Solid&>(s) = shape;
    ColliderDesc desc;
    desc.shape = s.ball ? ColliderShape(Sphere{{0, 0, 0}, s.half.x}) : ColliderShape(Box{{0, 0, 0}, s.half});
    desc.owner = solids.size() + 1;
    desc.bodyOwner = s.body;
    desc.trigger = s.trigger;
    desc.layer = s.layer;
    s.id = world.Add(desc, Pose{s.centre});
    solids.push_back(s);
  }

  void Move(size_t index, glm::vec3 centre) {
    Placed& s = solids[index];
    s.centre = centre;
    ASSERT_TRUE(world.SetPose(s.id, s.centre, glm::quat(1, 0, 0, 0)));
  }

  void Toggle(size_t index) {
    if (solids[index].removed) return;
    solids[index].enabled = !solids[index].enabled;
    world.SetEnabled(solids[index].id, solids[index].enabled);
  }

  void Remove(size_t index) {
    if (solids[index].removed) return;
    solids[index].removed = true;
    world.Remove(solids[index].id);
  }

  // Moves every body part but those resting this step (`restEvery` steps apart) to where `next` says.
  template <typename Next>
  void MoveBodies(int step, size_t restEvery, Next&& next) {
    for (size_t i = kFirstBodyPart; i < kFirstBodyPart + kBodyParts; ++i)
      if (!solids[i].removed && (i + static_cast<size_t>(step)) % restEvery != 0) Move(i, next(i, solids[i].centre));
  }

  // Steps the world and checks its reports against the plain test.
  void StepAndCheck() {
    const std::vector<Contact> expected = PlainReports(solids, before, layersOneAndTwoMeet);
    EXPECT_EQ(world.Step(), expected);
    EXPECT_EQ(world.LastStep().overlapping, static_cast<int>(before.size()));
    EXPECT_FALSE(before.empty()) << "a crowd that never meets tests nothing";
  }

  static constexpr size_t kFirstBodyPart = 500;
  static constexpr size_t kBodyParts = 90;
  std::mt19937 random{11};
  CollisionWorld world;
  std::vector<Placed> solids;
  std::vector<ColliderPair> before;
  bool layersOneAndTwoMeet = false;
};

TEST(PairCrowd, EveryStepReportsWhatAPlainTestOfEveryPairFinds) {
  Crowd crowd;
  for (int step = 0; step < 25; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    crowd.MoveBodies(step, 4, [&](size_t, glm::vec3 centre) {
      return centre + glm::vec3{crowd.Uniform(-3, 3), crowd.Uniform(-1, 1), crowd.Uniform(-3, 3)};
    });
    const size_t chosen = static_cast<size_t>(step * 37) % crowd.solids.size();
    if (step % 5 == 2) crowd.Toggle(chosen);
    if (step % 6 == 4) crowd.Remove(chosen + 1);
    crowd.StepAndCheck();
  }
}

// What pairs kept from step to step could get wrong: scenery that jumps onto a resting body or away from it,
// scenery that appears beside a body in the slot a removal has just freed, bodies that creep, rest, switch off or
// teleport far and back, and layer rules changed under them.
TEST(PairCrowd, SceneryAndBodiesThatJumpAppearOrChangeRulesAreReportedAsAPlainTestFinds) {
  Crowd crowd;
  for (int step = 0; step < 30; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    // A third rest each step, so scenery has to find them.
    crowd.MoveBodies(step, 3, [&](size_t i, glm::vec3 centre) {
      const size_t phase = i + static_cast<size_t>(step);
      if (phase % 11 == 0) return crowd.Spot();                         // teleports within the crowd
      if (phase % 17 == 0) return centre + glm::vec3(500, 0, 0);        // far away
      if (centre.x > 400 && phase % 17 == 1) return centre - glm::vec3(500, 0, 0);  // and back
      return centre + glm::vec3{crowd.Uniform(-0.2f, 0.2f), 0, crowd.Uniform(-0.2f, 0.2f)};
    });
    for (int k = 0; k < 6; ++k) {
      // Scenery jumps onto a body (resting or not) or away from the crowd.
      const size_t scenery = crowd.random() % Crowd::kFirstBodyPart;
      if (crowd.solids[scenery].removed) continue;
      const size_t body = Crowd::kFirstBodyPart + crowd.random() % Crowd::kBodyParts;
      crowd.Move(scenery, k % 3 == 0 ? glm::vec3(900, 0, 900) : crowd.solids[body].centre);
    }
    // New scenery beside a body, in the slot a removal has just freed.
    crowd.Remove(static_cast<size_t>(step * 13 + 1) % Crowd::kFirstBodyPart);
    const size_t host = Crowd::kFirstBodyPart + static_cast<size_t>(step * 7) % Crowd::kBodyParts;
    crowd.Add({step % 2 == 0, crowd.solids[host].centre + glm::vec3(1, 0, 0), glm::vec3(1.5f), 0, true, step % 3});
    if (step % 4 == 1) crowd.Toggle(host);
    if (step == 12) {
      crowd.world.SetLayerMask(1, kAllLayers);  // layers 1 and 2 now meet
      crowd.layersOneAndTwoMeet = true;
    }
    if (step == 20) {
      crowd.world.SetLayerMask(1, kLayerOneMask);
      crowd.layersOneAndTwoMeet = false;
    }
    crowd.StepAndCheck();
  }
}

// Enough bodies that a step splits its pair search between two threads: both worlds must give the plain test's
// reports, bit for bit the same.
TEST(PairCrowd, ACrowdSplitBetweenTwoThreadsReportsWhatOneThreadAndThePlainTestFind) {
  std::mt19937 random(5);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  std::array<CollisionWorld, 2> worlds;
  worlds[1].SetThreads(2);
  std::vector<Placed> solids;
  for (int i = 0; i < 2400; ++i) {
    Placed s;
    const bool body = i >= 2000;
    static_cast<Solid&>(s) = {i % 2 == 0, {uniform(-80, 80), uniform(-2, 2), uniform(-80, 80)},
                              glm::vec3(uniform(0.4f, 2)), body ? std::uint64_t(i) : 0, i % 3 != 0, 0};
    if (s.ball) s.half = glm::vec3(s.half.x);
    ColliderDesc desc;
    desc.shape = s.ball ? ColliderShape(Sphere{{0, 0, 0}, s.half.x}) : ColliderShape(Box{{0, 0, 0}, s.half});
    desc.owner = std::uint64_t(i + 1);
    desc.bodyOwner = s.body;
    desc.trigger = s.trigger;
    for (CollisionWorld& world : worlds) s.id = world.Add(desc, Pose{s.centre});
    solids.push_back(s);
  }
  std::vector<ColliderPair> before;
  for (int step = 0; step < 8; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (size_t i = 2000; i < solids.size(); ++i) {
      solids[i].centre += glm::vec3{uniform(-2, 2), 0, uniform(-2, 2)};
      for (CollisionWorld& world : worlds) world.SetPose(solids[i].id, solids[i].centre, glm::quat(1, 0, 0, 0));
    }
    const std::vector<Contact> expected = PlainReports(solids, before, true);
    EXPECT_EQ(worlds[0].Step(), expected);
    EXPECT_EQ(worlds[1].Step(), expected);
    EXPECT_GT(before.size(), 100u) << "a crowd that hardly meets tests little";
  }
  EXPECT_EQ(worlds[1].Threads(), ThisPlatform().threads ? 2 : 1);
}

}  // namespace
}  // namespace platform::physics
