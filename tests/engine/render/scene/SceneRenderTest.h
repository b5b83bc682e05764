#pragma once
// An engine over this folder's fixtures, its scene presented through a headless renderer the test can
// inspect, with every engine component type registered and the fixture materials installed.
#include "support/EngineTest.h"

#include "engine/anim/ParticleEmitter.h"
#include "app/ScenePresenter.h"
#include "engine/render/HeadlessBackend.h"
#include "engine/render/scene/MaterialFiles.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiTypes.h"

#include <memory>
#include <string_view>

namespace render_scene_test {

class SceneRenderTest : public velkaro_test::EngineTest {
protected:
  SceneRenderTest() {
    platform::ui::RegisterUiTypes();
    platform::anim::RegisterAnimTypes();
    platform::render::RegisterRenderTypes();
    platform::render::InstallMaterialLoader(VELKARO_TEST_FIXTURES);
    auto backend = std::make_unique<platform::render::HeadlessBackend>(glm::ivec2{640, 360});
    backend_ = backend.get();
    presenter_ = std::make_unique<platform::app::ScenePresenter>(
        engine(), std::make_unique<platform::render::Renderer>(std::move(backend)), VELKARO_ASSETS_DIR);
  }

  platform::render::Renderer& renderer() { return presenter_->renderer(); }
  platform::render::RenderSystem& system() { return presenter_->system(); }
  const platform::render::HeadlessBackend& backend() const { return *backend_; }
  const platform::render::SceneSyncStats& sync() { return system().LastSync(); }

  /// The last frame's draw of `material` on `mesh`, or null.
  const platform::render::DrawRecord* Draw(std::string_view material, std::string_view mesh = "") const {
    for (const auto& draw : backend_->Draws()) {
      if (draw.material == material && (mesh.empty() || draw.mesh == mesh)) return &draw;
    }
    return nullptr;
  }
  /// Instances or particle quads drawn with `material` in the last frame.
  size_t Drawn(std::string_view material) const {
    const auto* draw = Draw(material);
    return draw ? draw->instances.size() + draw->particles.size() : 0;
  }

  /// A live object at `position` with a mesh renderer of `mesh` in the fixture material `material`.
  platform::render::MeshRenderer& AddMesh(std::string name, platform::Vec3 position, std::string mesh = "box",
                                          std::string material = "Red") {
    platform::SceneObject& object = world().Create(std::move(name));
    object.transform().SetPosition(position);
    auto& renderer = object.Add<platform::render::MeshRenderer>();
    renderer.mesh = std::move(mesh);
    renderer.materials = {platform::AssetRef<platform::render::Material>(std::move(material))};
    return renderer;
  }

  platform::render::HeadlessBackend* backend_ = nullptr;
  std::unique_ptr<platform::app::ScenePresenter> presenter_;
};

/// The translation part of a model matrix.
inline platform::Vec3 PositionOf(const glm::mat4& model) { return platform::Vec3(model[3]); }

}  // namespace render_scene_test
