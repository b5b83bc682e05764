#include "platform/app/ScenePresenter.h"

#include "platform/anim/ParticleEmitter.h"
#include "platform/core/TypeRegistry.h"

namespace platform::app {

namespace {
// Emitters and their particles are scattered over the heap and too many for the cache at full load, so
// each emitter is fetched a few places ahead of its turn and its particles a little later.
constexpr size_t kFetchEmitterAhead = 8;
constexpr size_t kFetchParticlesAhead = 4;
}  // namespace

void ParticleBillboards::Collect(const Sink& sink) {
  const TypeInfo* type = types().Of<anim::ParticleEmitter>();
  if (!type) return;
  std::span<Component* const> emitters = world_.ComponentsOf(*type);
  for (size_t i = 0; i < emitters.size(); ++i) {
    if (i + kFetchEmitterAhead < emitters.size()) {
      const auto* ahead = static_cast<const anim::ParticleEmitter*>(emitters[i + kFetchEmitterAhead]);
      __builtin_prefetch(ahead);
      __builtin_prefetch(&ahead->particles());
    }
    if (i + kFetchParticlesAhead < emitters.size()) {
      __builtin_prefetch(static_cast<const anim::ParticleEmitter*>(emitters[i + kFetchParticlesAhead])->particles().data());
    }
    auto* emitter = static_cast<anim::ParticleEmitter*>(emitters[i]);
    if (!emitter->isRunning() || emitter->particles().empty()) continue;
    scratch_.clear();
    for (const anim::Particle& p : emitter->particles())
      scratch_.push_back({.position = p.position, .size = p.size, .color = emitter->ColorOf(p)});
    sink(emitter, scratch_);
  }
}

std::filesystem::path SceneFontFile(const std::filesystem::path& assets) {
  return assets / "fonts" / "DejaVuSans-Bold.ttf";
}

// The parameter is empty once moved from, so system_ is built on renderer_, which is declared
// earlier and therefore ready. Being declared last, system_ is also destroyed before the members
// it was given pointers to.
ScenePresenter::ScenePresenter(Engine& engine, std::unique_ptr<render::Renderer> renderer,
                               const std::filesystem::path& assets)
    : engine_(engine),
      renderer_(std::move(renderer)),
      particles_(engine.world()),
      ui_({.renderer = nullptr, .assets = assets}),
      system_(engine.world(), *renderer_, {.fontFile = SceneFontFile(assets), .spritesFolder = assets / "sprites"}) {
  system_.AddBillboardSource(&particles_);
  system_.AddScreenOverlay(render::kInterfaceOverlayOrder, [this](render::ScreenLayer& screen, glm::ivec2) { ui_.DrawOn(screen); });
  ui_.SetWindowSize(renderer_->ViewportSize());
  // The interface takes this frame's pointer input before the frame is drawn.
  engine_.AddSystem(&ui_);
  engine_.AddSystem(&system_);
}

ScenePresenter::~ScenePresenter() {
  engine_.RemoveSystem(&system_);
  engine_.RemoveSystem(&ui_);
}

}  // namespace platform::app
