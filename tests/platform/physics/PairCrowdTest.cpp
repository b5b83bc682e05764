// A crowd of idle scenery and moving bodies over many cells, some huge, some beyond the cells' numbers, on layers
// that do not all meet, switched off and removed now and then: every step's reports must be exactly those that a
// plain test of every pair gives, in the same order.
#include <algorithm>
#include <random>
#include <vector>

#include <gtest/gtest.h>
#include <glm/geometric.hpp>

#include "platform/physics/CollisionWorld.h"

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

bool Reportable(const Placed& a, const Placed& b) {
  if (a.removed || b.removed || !a.enabled || !b.enabled) return false;
  if ((!a.trigger && !b.trigger) || (a.body == 0 && b.body == 0) || a.body == b.body) return false;
  return !((a.layer == 1 && b.layer == 2) || (a.layer == 2 && b.layer == 1));
}

std::vector<Contact> PlainReports(const std::vector<Placed>& solids, std::vector<ColliderPair>& before) {
  std::vector<ColliderPair> now;
  for (size_t i = 0; i < solids.size(); ++i)
    for (size_t j = i + 1; j < solids.size(); ++j)
      if (Reportable(solids[i], solids[j]) && Overlap(solids[i], solids[j]))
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

TEST(PairCrowd, EveryStepReportsWhatAPlainTestOfEveryPairFinds) {
  std::mt19937 random(11);
  auto uniform = [&](float lo, float hi) { return std::uniform_real_distribution<float>(lo, hi)(random); };
  auto spot = [&] { return glm::vec3{uniform(-40, 40), uniform(-6, 6), uniform(-40, 40)}; };
  CollisionWorld world;
  world.SetLayerMask(1, kLayerOneMask);
  std::vector<Placed> solids;
  auto add = [&](const Solid& shape) {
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
  };
  for (int i = 0; i < 500; ++i) {
    Solid s{i % 2 == 0, spot(), glm::vec3(uniform(0.3f, 2.5f)), 0, i % 3 != 0, i % 3};
    if (s.ball) s.half = glm::vec3(s.half.x);
    if (i % 60 == 0) s.half *= 20.0f;                              // over a great many cells
    if (i % 83 == 0) s.centre += glm::vec3(3e7f, 0, 0);             // beyond the cells' numbers
    if (i % 7 == 0) s.centre = glm::round(s.centre / 8.0f) * 8.0f;  // on cell corners
    add(s);
  }
  // 30 bodies of three parts each; body 1 carries a huge trigger, body 2 drives among the far scenery.
  for (int part = 0; part < 90; ++part) {
    const std::uint64_t body = static_cast<std::uint64_t>(part / 3 + 1);
    Solid s{part % 2 == 1, spot(), glm::vec3(uniform(0.5f, 2)), body, part % 3 != 2, part % 3};
    if (s.ball) s.half = glm::vec3(s.half.x);
    if (body == 1 && part % 3 == 0) s.half = glm::vec3(60);
    if (body == 2) s.centre += glm::vec3(3e7f, 0, 0);
    add(s);
  }

  std::vector<ColliderPair> before;
  for (int step = 0; step < 25; ++step) {
    SCOPED_TRACE("step " + std::to_string(step));
    for (size_t i = 500; i < solids.size(); ++i) {
      Placed& s = solids[i];
      if (s.removed || (i + step) % 4 == 0) continue;  // some bodies rest this step
      s.centre += glm::vec3{uniform(-3, 3), uniform(-1, 1), uniform(-3, 3)};
      ASSERT_TRUE(world.SetPose(s.id, s.centre, glm::quat(1, 0, 0, 0)));
    }
    const size_t chosen = static_cast<size_t>(step * 37) % solids.size();
    if (step % 5 == 2 && !solids[chosen].removed) {
      solids[chosen].enabled = !solids[chosen].enabled;
      world.SetEnabled(solids[chosen].id, solids[chosen].enabled);
    }
    if (step % 6 == 4 && !solids[chosen + 1].removed) {
      solids[chosen + 1].removed = true;
      world.Remove(solids[chosen + 1].id);
    }
    const std::vector<Contact> expected = PlainReports(solids, before);
    EXPECT_EQ(world.Step(), expected);
    EXPECT_EQ(world.LastStep().overlapping, static_cast<int>(before.size()));
    EXPECT_FALSE(before.empty()) << "a crowd that never meets tests nothing";
  }
}

}  // namespace
}  // namespace platform::physics
