/*
 * Joins particles, interface and scene drawing into the engine's frames. The render system pulls
 * particles through a billboard source and calls back into the interface for its overlay, so it
 * holds on to members declared before it, which are destroyed after it.
 */
#include "app/ScenePresenter.h"

#include "engine/anim/ParticleStore.h"

namespace platform::app {

void ParticleBillboards::Collect(render::BillboardWriter& out) {
  std::shared_ptr<anim::ParticleStore> store = anim::ParticleStore::Find(world_);
  if (!store) return;
  // Collecting also advances the particles, so a second call in one frame would step them twice.
  store->Step([&](const anim::Particle& p, const Color& color) { out.Add(p.position, p.size, color); });
}

std::filesystem::path SceneFontFile(const std::filesystem::path& assets) {
  return assets / "fonts" / "DejaVuSans-Bold.ttf";
}

ScenePresenter::ScenePresenter(Engine& engine, std::unique_ptr<render::Renderer> renderer,
                               const std::filesystem::path& assets)
    : engine_(engine),
      renderer_(std::move(renderer)),
      particles_(engine.world()),
      ui_({.renderer = nullptr, .assets = assets}),
      system_(engine.world(), *renderer_, {.fontFile = SceneFontFile(assets), .spritesFolder = assets / "sprites"}) {
  system_.AddBillboardSource(&particles_);
  system_.AddScreenOverlay(render::kInterfaceOverlayOrder, [this](render::ScreenLayer& screen, glm::ivec2) { ui_.DrawOn(screen); });
  // The interface has no renderer of its own here, so it is told the viewport size before its
  // first frame.
  ui_.SetWindowSize(renderer_->ViewportSize());
  // The interface takes this frame's pointer input before the frame is drawn.
  engine_.AddSystem(&ui_);
  engine_.AddSystem(&system_);
}

ScenePresenter::~ScenePresenter() {
  // The engine holds pointers to both systems; they are taken out before the members are
  // destroyed.
  engine_.RemoveSystem(&system_);
  engine_.RemoveSystem(&ui_);
}

}  // namespace platform::app
