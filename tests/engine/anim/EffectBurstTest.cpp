// Effect templates of only particles and a timed removal play as bursts in the particle store: no scene
// object, the particles their copy would have had (same random numbers, sizes, colours, ages), gone when the
// copy would have been removed. Every other template is copied as before.
#include "support/EngineTest.h"

#include "engine/anim/EffectBursts.h"
#include "engine/anim/ParticleEmitter.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiFade.h"

#include <functional>
#include <vector>

using namespace platform;
using namespace platform::anim;
using velkaro_test::EngineTest;

namespace {

class TimedRemoval : public Component {
public:
  float seconds = 1;
  void OnStarted() override { RemoveAfter(seconds); }
};

struct Registration {
  Registration() {
    RegisterAnimTypes();
    types().Add<TimedRemoval>("BurstTestRemoval").Field("seconds", &TimedRemoval::seconds).RemovesObjectAfter(&TimedRemoval::seconds);
  }
};
const Registration registration;

// A particle as drawn, relative to where its effect played.
struct Seen {
  Vec3 offset, velocity;
  float age, size;
  Color color;
};

void ExpectSame(const std::vector<Seen>& copied, const std::vector<Seen>& burst) {
  ASSERT_EQ(copied.size(), burst.size());
  for (size_t i = 0; i < copied.size(); ++i) {
    EXPECT_NEAR(glm::length(copied[i].offset - burst[i].offset), 0, 2e-4f) << i;  // positions near 1000 units
    EXPECT_EQ(copied[i].velocity, burst[i].velocity) << i;
    EXPECT_NEAR(copied[i].age, burst[i].age, 1e-6f) << i;
    EXPECT_NEAR(copied[i].size, burst[i].size, 1e-6f) << i;
    EXPECT_NEAR(glm::length(glm::vec4(copied[i].color.r - burst[i].color.r, copied[i].color.g - burst[i].color.g,
                                      copied[i].color.b - burst[i].color.b, copied[i].color.a - burst[i].color.a)),
                0, 1e-5f)
        << i;
  }
}

class EffectBurstTest : public EngineTest {
protected:
  // A spark: 12 particles of 0.3 s with a red-to-clear gradient, removed after 0.6 s.
  SceneObject& MakeTemplate(const char* name) {
    SceneObject& source = world().CreateStaged(name, nullptr, World::kTemplates);
    ParticleEmitter& emitter = source.Add<ParticleEmitter>();
    emitter.burst = 12;
    emitter.rate = 0;
    emitter.lifetime = 0.3f;
    emitter.speed = 5;
    emitter.spread = 70;
    emitter.startSize = 0.4f;
    emitter.endSize = 0.1f;
    emitter.SetColorOverLifetime({{{0, {1, 0, 0, 1}}, {1, {1, 1, 0, 1}}}, {{0, 1}, {1, 0}}});
    source.Add<TimedRemoval>().seconds = 0.6f;
    return source;
  }

  ParticleStore& store() { return *ParticleStore::Find(world()); }

  // Every particle the store draws now whose position lies within 100 units of `origin`.
  std::vector<Seen> Drawn(Vec3 origin) {
    std::vector<Seen> seen;
    store().Step([&](const Particle& p, const Color& color) {
      if (glm::length(p.position - origin) < 100) seen.push_back({p.position - origin, p.velocity, p.age, p.size, color});
    });
    return seen;
  }

  size_t LiveCopies(const SceneObject& source) {
    size_t count = 0;
    for (SceneObject* root : world().Roots(world().activeScene())) count += root->name() == source.name() + " copy";
    return count;
  }
};

// Three effects in one frame, the middle one played: it and the copies around it draw the same random numbers
// as when all three are copies, so a seeded run stays the same.
TEST_F(EffectBurstTest, APlayedBurstShowsWhatItsCopyWouldAmongOtherCopies) {
  SceneObject& spark = MakeTemplate("Spark");
  SceneObject& flare = MakeTemplate("Flare");
  flare.Add<ui::UiFade>();  // more than particles: always copied
  const Vec3 a{0, 0, 0}, b{1000, 0, 0}, c{2000, 0, 0};
  auto run = [&](const std::function<void(const SceneObject&, Vec3)>& middle) {
    GetRandom().Seed(5);
    world().Copy(flare, a);
    middle(spark, b);
    world().Copy(flare, c);
    Frames(2);
    std::vector<std::vector<Seen>> seen{Drawn(a), Drawn(b), Drawn(c)};
    Seconds(1);
    return seen;
  };
  const auto copied = run([&](const SceneObject& s, Vec3 at) { world().Copy(s, at); });
  const size_t objects = world().liveObjects();
  const auto played = run([&](const SceneObject& s, Vec3 at) {
    world().PlayEffect(s, at);
    EXPECT_EQ(store().BurstCount(), 0u);  // it plays where the copy would have started
  });
  EXPECT_EQ(world().liveObjects(), objects);
  for (size_t i = 0; i < copied.size(); ++i) {
    SCOPED_TRACE(i);
    ASSERT_EQ(copied[i].size(), 12u);
    ExpectSame(copied[i], played[i]);
  }
}

TEST_F(EffectBurstTest, ABurstMakesNoObjectAndEndsWhenItsCopyWouldBeRemoved) {
  SceneObject& spark = MakeTemplate("Spark");
  Frames(1);
  const size_t objects = world().liveObjects();
  world().PlayEffect(spark, Vec3{3, 0, 0});
  Frames(1);
  EXPECT_EQ(world().liveObjects(), objects);
  EXPECT_EQ(LiveCopies(spark), 0u);
  ParticleStore& bursts = BurstStore(world());
  EXPECT_EQ(bursts.BurstCount(), 1u);
  EXPECT_EQ(bursts.BurstParticles(), 12u);
  Seconds(0.35f);  // past the particles' lifetime, not yet the removal
  EXPECT_EQ(bursts.BurstParticles(), 0u);
  EXPECT_EQ(bursts.BurstCount(), 1u);
  Seconds(0.3f);
  EXPECT_EQ(bursts.BurstCount(), 0u);
}

TEST_F(EffectBurstTest, ABurstAgesInScaledTime) {
  SceneObject& spark = MakeTemplate("Spark");
  world().PlayEffect(spark, Vec3{0, 0, 0});
  Frames(1);
  engine().clock().SetScale(0);
  Seconds(2);
  ParticleStore& bursts = BurstStore(world());
  EXPECT_EQ(bursts.BurstParticles(), 12u);
  engine().clock().SetScale(1);
  Seconds(0.35f);
  EXPECT_EQ(bursts.BurstParticles(), 0u);
}

// Anything beyond one enabled emitter of no steady rate and one enabled timed removal on an active root
// without children is copied as a scene object.
TEST_F(EffectBurstTest, OtherTemplatesAreCopied) {
  struct Case {
    const char* name;
    std::function<void(SceneObject&)> change;
  } cases[] = {
      {"SteadyRate", [](SceneObject& s) { s.Get<ParticleEmitter>()->rate = 10; }},
      {"MoreComponents", [](SceneObject& s) { s.Add<ui::UiFade>(); }},
      {"Child", [this](SceneObject& s) { world().CreateStaged("Glow", &s, World::kTemplates); }},
      {"NoRemoval", [](SceneObject& s) { s.Get<TimedRemoval>()->SetEnabled(false); }},
      {"EmitterOff", [](SceneObject& s) { s.Get<ParticleEmitter>()->SetEnabled(false); }},
      {"Inactive", [](SceneObject& s) { s.SetActive(false); }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    SceneObject& source = MakeTemplate(c.name);
    c.change(source);
    EXPECT_FALSE(PlaysAsBurst(source));
    world().PlayEffect(source, Vec3{0, 0, 0});
    Frames(1);
    EXPECT_EQ(LiveCopies(source), 1u);
  }
  EXPECT_TRUE(PlaysAsBurst(MakeTemplate("Plain")));
}

}  // namespace
