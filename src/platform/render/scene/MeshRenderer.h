#pragma once
// Draws a primitive mesh at its object's transform with one or more materials. Materials are shared
// assets ("assets/materials/<name>.json"), so copies of a car batch together; the first change
// through EditableMaterial gives this renderer its own copy of that material.
#include "platform/core/AssetRef.h"
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/render/Material.h"

#include <string>
#include <vector>

namespace platform::render {

class MeshRenderer : public Component {
public:
  /// "box", "cylinder", "sphere", "plane" or "quad".
  std::string mesh = "box";
  std::vector<AssetRef<Material>> materials;

  /// The materials drawn now (shared or this renderer's own copies).
  std::vector<MaterialRef> currentMaterials() const;
  /// Material `index` made this renderer's own (cloned once), for per-object changes; null when absent.
  MaterialRef EditableMaterial(size_t index = 0);
  /// Sets a colour property on every material of this renderer (each made its own first).
  void SetColor(std::string_view property, platform::Color color);

  /// Set by the render system: the instances that draw this renderer.
  std::vector<uint64_t> instances;
  /// Bumped when the materials change, so the render system re-binds them.
  uint32_t materialVersion = 0;

private:
  std::vector<MaterialRef> own_;  // per-index clones; null where the shared one is used
};

/// Conversions between the engine's colour and the renderer's.
inline Color ToRender(platform::Color c) { return {c.r, c.g, c.b, c.a}; }
inline platform::Color FromRender(Color c) { return {c.r, c.g, c.b, c.a}; }

}  // namespace platform::render
