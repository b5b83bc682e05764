#pragma once
// Draws a primitive mesh at its object's transform with one or more materials. Materials are shared
// assets ("assets/materials/<name>.json"), so copies of a car batch together; the first change
// through EditableMaterial gives this renderer its own copy of that material.
// The render system draws the first material only (primitive meshes have one surface).
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/render/Material.h"

#include <string>
#include <vector>

namespace platform::render {

class MeshRenderer : public Component {
public:
  /// "box", "cylinder", "sphere", "plane" or "quad"; read when the renderer appears and at MarkMaterialsChanged.
  std::string mesh = "box";
  std::vector<AssetRef<Material>> materials;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnDestroyed() override;

  /// The materials drawn now (shared or this renderer's own copies).
  std::vector<MaterialRef> currentMaterials() const;
  /// Material `index` as drawn now, or null when there is none.
  MaterialRef currentMaterial(size_t index) const;
  /// Material `index` made this renderer's own (cloned once), for per-object changes; null when absent.
  MaterialRef EditableMaterial(size_t index = 0);
  /// Sets a colour property on every material of this renderer (each made its own first).
  void SetColor(std::string_view property, platform::Color color);
  /// Call after changing `mesh` or `materials` in code: bumps materialVersion and has the render system
  /// re-bind this renderer before the next frame is drawn.
  void MarkMaterialsChanged();
  /// A reused copy keeps its lists' storage: renderers come and go with every spawned car.
  void ClearForReuse() {
    instances.clear();
    materialVersion = 0;
    own_.clear();
  }

  /// Set by the render system: the instances that draw this renderer.
  std::vector<uint64_t> instances;
  /// Bumped when the materials change, so the render system re-binds them.
  uint32_t materialVersion = 0;

private:
  Material* OwnMaterial(size_t index);

  std::vector<MaterialRef> own_;  // per-index clones; null where the shared one is used
};

/// Conversions between the engine's colour and the renderer's.
inline Color ToRender(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
inline platform::Color FromRender(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace platform::render
