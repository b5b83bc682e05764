// Particles as the frame draws them: every live particle of the running emitters, in the order of the
// world's list of emitters, through copies made, removed and reused every frame; and the same particle
// lives whether or not anything draws them.
#include "SceneRenderTest.h"

#include "engine/core/TypeRegistry.h"
#include "engine/render/scene/CameraComponent.h"

#include <set>
#include <vector>

namespace render_scene_test {
namespace {

using platform::Color;
using platform::Engine;
using platform::SceneObject;
using platform::Vec3;
using platform::World;
using platform::anim::Gradient;
using platform::anim::Particle;
using platform::anim::ParticleEmitter;

std::span<platform::Component* const> Emitters(const World& world) {
  return world.ComponentsOf(*platform::types().Of<ParticleEmitter>());
}

// Effects as a run makes them: a hit-effect template copied every frame and its copies removed a few
// frames later (removed copies come back from the template's pool), a steady emitter held at its cap, one
// switched off and on again, one that moves while its particles fly, and bursts emitted between frames.
class EffectsRun {
public:
  explicit EffectsRun(World& world) : world_(world) {
    puff_ = &world.CreateStaged("Puff", nullptr, World::kTemplates);
    ParticleEmitter& hit = puff_->Add<ParticleEmitter>();
    hit.burst = 4;
    hit.lifetime = 0.25f;
    hit.speed = 3;
    hit.SetColorOverLifetime({{{0, {1, 0.5f, 0, 1}}, {1, {0.2f, 0.2f, 0.2f, 1}}}, {{0, 1}, {1, 0}}});

    steady_ = &world.Create("Steady").Add<ParticleEmitter>();
    steady_->burst = 0;
    steady_->rate = 150;
    steady_->lifetime = 0.4f;
    steady_->maxParticles = 25;

    blinking_ = &world.Create("Blinking").Add<ParticleEmitter>();
    blinking_->burst = 6;
    blinking_->rate = 20;
    blinking_->lifetime = 0.6f;

    mover_ = &world.Create("Mover").Add<ParticleEmitter>();
    mover_->rate = 40;
    mover_->lifetime = 0.3f;
    mover_->SetColorOverLifetime({{{0, {0, 0, 1, 1}}}, {}});
  }

  // Before the engine runs frame `i` (from 0).
  void Before(int i) {
    for (int n = 0; n < 1 + i % 3; ++n) {
      SceneObject& copy = world_.Copy(*puff_, Vec3(float(i % 7), 0, float(n)));
      ParticleEmitter* emitter = copy.Get<ParticleEmitter>();
      reused_ += removed_.count(emitter);
      copies_.push_back(&copy);
    }
    // Oldest first, but not always the oldest: the world's list then moves its last emitter into the hole.
    if (copies_.size() > 6) {
      size_t pick = size_t(i) % 3;
      removed_.insert(copies_[pick]->Get<ParticleEmitter>());
      world_.Destroy(*copies_[pick]);
      copies_.erase(copies_.begin() + std::ptrdiff_t(pick));
    }
    if (i % 20 == 5) blinking_->object().SetActive(false);
    if (i % 20 == 12) blinking_->object().SetActive(true);
    mover_->transform().SetPosition(Vec3(0.1f * float(i), 1, 0));
    if (i % 9 == 4) {
      copies_.front()->Get<ParticleEmitter>()->Emit(3);
      steady_->Emit(3);  // at its cap, less the particles that died in the last frame
    }
  }

  int reused() const { return reused_; }
  const ParticleEmitter& blinking() const { return *blinking_; }

private:
  World& world_;
  SceneObject* puff_;
  ParticleEmitter* steady_;
  ParticleEmitter* blinking_;
  ParticleEmitter* mover_;
  std::vector<SceneObject*> copies_;
  std::set<const ParticleEmitter*> removed_;
  int reused_ = 0;
};

class ParticleStreamTest : public SceneRenderTest {};

// What the frame just drawn should show, read once it is drawn and before its removals: every particle of
// the world's running emitters, in the world's order of emitters.
class ExpectedQuads final : public platform::FrameObserver {
public:
  explicit ExpectedQuads(const World& world) : world_(world) {}
  void FrameBegan() override {}
  void PhaseEnded(platform::FramePhase phase) override {
    if (phase != platform::FramePhase::Render) return;
    positions.clear();
    colors.clear();
    for (platform::Component* component : Emitters(world_)) {
      const auto& emitter = static_cast<const ParticleEmitter&>(*component);
      if (!emitter.isRunning()) continue;
      for (const Particle& p : emitter.particles()) {
        positions.push_back(p.position);
        colors.push_back(emitter.ColorOf(p));
      }
    }
  }
  std::vector<Vec3> positions;
  std::vector<Color> colors;

private:
  const World& world_;
};

TEST_F(ParticleStreamTest, QuadsAreTheRunningEmittersParticlesInTheWorldsOrder) {
  SceneObject& eye = world().Create("Eye");
  eye.SetTag("MainCamera");
  eye.Add<platform::render::CameraComponent>();
  eye.transform().SetEulerAngles({25, -40, 0});
  EffectsRun run(world());
  ExpectedQuads expected(world());
  engine().SetFrameObserver(&expected);
  int framesWithAHiddenEmitter = 0;
  for (int i = 0; i < 90; ++i) {
    run.Before(i);
    Frames(1);
    framesWithAHiddenEmitter += !run.blinking().isRunning() && !run.blinking().particles().empty();
    const platform::render::DrawRecord* quads = Draw("Billboard");
    ASSERT_EQ(quads ? quads->particles.size() : 0, expected.positions.size()) << "frame " << i;
    for (size_t q = 0; q < expected.positions.size(); ++q) {
      ASSERT_EQ(quads->particles[q].position, expected.positions[q]) << "frame " << i << ", quad " << q;
      ASSERT_EQ(quads->particles[q].tint, platform::render::ToRender(expected.colors[q])) << "frame " << i << ", quad " << q;
    }
  }
  engine().SetFrameObserver(nullptr);
  EXPECT_GT(run.reused(), 10) << "removed copies came back from the pool";
  EXPECT_GT(framesWithAHiddenEmitter, 0) << "a switched-off emitter kept its particles, undrawn";
}

// Every particle of every emitter after every tenth frame, in the world's order (reading them between every
// two frames would take the steps an undrawn frame leaves pending).
std::vector<std::vector<Particle>> Record(bool drawn) {
  Engine engine({VELKARO_TEST_FIXTURES, 1});
  std::unique_ptr<platform::app::ScenePresenter> presenter;
  if (drawn) {
    presenter = std::make_unique<platform::app::ScenePresenter>(
        engine, std::make_unique<platform::render::Renderer>(std::make_unique<platform::render::HeadlessBackend>(glm::ivec2{64, 36})),
        VELKARO_ASSETS_DIR);
  }
  EffectsRun run(engine.world());
  std::vector<std::vector<Particle>> frames;
  for (int i = 0; i < 90; ++i) {
    run.Before(i);
    engine.RunFrame(velkaro_test::kFrame);
    if (i % 10 != 9) continue;
    std::vector<Particle>& all = frames.emplace_back();
    for (platform::Component* component : Emitters(engine.world())) {
      std::span<const Particle> live = static_cast<const ParticleEmitter&>(*component).particles();
      all.insert(all.end(), live.begin(), live.end());
    }
  }
  return frames;
}

bool Same(const Particle& a, const Particle& b) {
  return a.position == b.position && a.velocity == b.velocity && a.age == b.age && a.lifetime == b.lifetime &&
         a.size == b.size;
}

TEST_F(ParticleStreamTest, ParticlesLiveTheSameLivesWhetherDrawnOrNot) {
  const std::vector<std::vector<Particle>> drawn = Record(true);
  const std::vector<std::vector<Particle>> undrawn = Record(false);
  ASSERT_EQ(drawn.size(), undrawn.size());
  for (size_t frame = 0; frame < drawn.size(); ++frame) {
    ASSERT_EQ(drawn[frame].size(), undrawn[frame].size()) << "frame " << frame;
    for (size_t p = 0; p < drawn[frame].size(); ++p) {
      ASSERT_TRUE(Same(drawn[frame][p], undrawn[frame][p])) << "frame " << frame << ", particle " << p;
    }
  }
}

TEST_F(ParticleStreamTest, AParticleFliesFromWhereItWasEmittedShrinksAndLeavesAtItsLifetime) {
  SceneObject& fx = world().Create("Fx");
  fx.transform().SetPosition({1, 2, 3});
  auto& emitter = fx.Add<ParticleEmitter>();
  emitter.burst = 1;
  emitter.spread = 0;
  emitter.speed = 6;
  emitter.lifetime = 0.5f;
  emitter.startSize = 0.4f;
  emitter.endSize = 0.1f;
  Frames(1);
  fx.transform().SetPosition({-5, 0, 0});  // particles stay where they were emitted
  Frames(14);
  ASSERT_EQ(emitter.particles().size(), 1u);
  const Particle p = emitter.particles().front();
  EXPECT_NEAR(p.age, 15 * velkaro_test::kFrame, 1e-5f);
  EXPECT_NEAR(p.position.x, 1, 1e-4f);
  EXPECT_NEAR(p.position.y, 2 + 6 * p.age, 1e-4f);
  EXPECT_NEAR(p.position.z, 3, 1e-4f);
  EXPECT_NEAR(p.size, 0.4f - 0.3f * p.age / 0.5f, 1e-5f);
  EXPECT_EQ(Drawn("Billboard"), 1u);
  Frames(15);
  EXPECT_TRUE(emitter.particles().empty()) << "gone at 0.5 s";
  EXPECT_EQ(Drawn("Billboard"), 0u);
}

TEST_F(ParticleStreamTest, AGradientReplacedWhileRunningTintsTheNextFrame) {
  auto& emitter = world().Create("Fx").Add<ParticleEmitter>();
  emitter.burst = 3;
  emitter.lifetime = 2;
  Frames(1);
  ASSERT_EQ(Drawn("Billboard"), 3u);
  const Gradient green{{{0, {0, 1, 0, 1}}}, {}};
  emitter.SetColorOverLifetime(green);
  Frames(1);
  for (const auto& quad : Draw("Billboard")->particles) EXPECT_EQ(quad.tint, platform::render::ToRender({0, 1, 0, 1}));
}

}  // namespace
}  // namespace render_scene_test
