#pragma once
// The scene drawn through one renderer for a run (the window's, or a headless one): the render
// system, fed the live particles, with the interface drawn over the scene, both taking part in the
// engine's frames while it lives. It sits in the app because the render folder cannot see the
// particle systems or the interface (both folders build on it).
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/scene/BillboardSource.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <memory>
#include <vector>

namespace platform::app {

/// Every live particle of the running particle emitters of a world, stepped as it is written.
class ParticleBillboards final : public render::BillboardSource {
public:
  explicit ParticleBillboards(World& world) : world_(world) {}
  void Collect(render::BillboardWriter& out) override;

private:
  World& world_;
};

class ScenePresenter {
public:
  /// Draws `engine`'s scene and interface through `renderer`, with the fonts and sprites of `assets`.
  ScenePresenter(Engine& engine, std::unique_ptr<render::Renderer> renderer, const std::filesystem::path& assets);
  /// Leaves the engine's frames.
  ~ScenePresenter();
  ScenePresenter(const ScenePresenter&) = delete;
  ScenePresenter& operator=(const ScenePresenter&) = delete;

  render::Renderer& renderer() { return *renderer_; }
  render::RenderSystem& system() { return system_; }
  ui::UiSystem& ui() { return ui_; }

private:
  Engine& engine_;
  std::unique_ptr<render::Renderer> renderer_;
  ParticleBillboards particles_;
  ui::UiSystem ui_;
  render::RenderSystem system_;
};

/// The font text meshes and ad overlays use, under `assets`.
std::filesystem::path SceneFontFile(const std::filesystem::path& assets);

}  // namespace platform::app
