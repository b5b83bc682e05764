/*
 * Implements material handling for mesh renderers, the choice of the main camera, and the
 * registration of the scene's render components. A renderer starts out on shared materials and
 * gets a clone per index on its first edit; materialVersion then tells the render system to bind
 * again.
 */
#include "platform/core/Engine.h"
#include "platform/core/TypeRegistry.h"
#include "platform/render/scene/CameraComponent.h"
#include "platform/render/scene/MeshRenderer.h"
#include "platform/render/scene/TextMesh.h"

namespace platform::render {

std::vector<MaterialRef> MeshRenderer::currentMaterials() const {
  std::vector<MaterialRef> result;
  result.reserve(materials.size());
  for (size_t i = 0; i < materials.size(); ++i) {
    // own_ grows only in EditableMaterial, so it may be shorter than `materials` or hold nulls.
    if (i < own_.size() && own_[i]) {
      result.push_back(own_[i]);
    } else {
      result.push_back(materials[i].shared());
    }
  }
  return result;
}

MaterialRef MeshRenderer::EditableMaterial(size_t index) {
  if (index >= materials.size()) return nullptr;
  if (own_.size() < materials.size()) own_.resize(materials.size());
  if (!own_[index]) {
    MaterialRef shared = materials[index].shared();
    // Without a shared material to clone, a new one named after the object takes its place, so a
    // valid index still gets something to edit.
    own_[index] = shared ? shared->Clone() : Material::Make(object().name());
    // Counts only the switch to an own copy; later edits of that copy leave the version alone.
    ++materialVersion;
  }
  return own_[index];
}

// With three materials still shared, the first call makes three clones and raises materialVersion
// by 3; a second call reuses them.
void MeshRenderer::SetColor(std::string_view property, platform::Color color) {
  for (size_t i = 0; i < materials.size(); ++i) {
    if (MaterialRef m = EditableMaterial(i)) m->SetColor(property, ToRender(color));
  }
}

// Cameras that are not running are passed over in both searches, so a tagged but disabled camera
// does not block the fallback. Null when none runs.
CameraComponent* CameraComponent::Main() {
  for (SceneObject* tagged : GetWorld().FindAllByTag("MainCamera")) {
    if (auto* camera = tagged->Get<CameraComponent>(); camera && camera->isRunning()) return camera;
  }
  for (CameraComponent* camera : GetWorld().FindAll<CameraComponent>()) {
    if (camera->isRunning()) return camera;
  }
  return nullptr;
}

void RegisterRenderTypes() {
  // Registers only the authored fields; `instances` and `materialVersion` are runtime state and
  // stay out.
  types().Add<MeshRenderer>("MeshRenderer").Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
  types()
      .Add<CameraComponent>("Camera")
      .Field("fieldOfView", &CameraComponent::fieldOfView)
      .Field("nearPlane", &CameraComponent::nearPlane)
      .Field("farPlane", &CameraComponent::farPlane)
      .Field("clearColor", &CameraComponent::clearColor);
  types()
      .Add<LightComponent>("Light")
      .Field("color", &LightComponent::color)
      .Field("intensity", &LightComponent::intensity)
      .Field("ambient", &LightComponent::ambient);
  types()
      .Add<TextMesh>("TextMesh")
      .Field("text", &TextMesh::text)
      .Field("color", &TextMesh::color)
      .Field("characterSize", &TextMesh::characterSize)
      .Field("anchor", &TextMesh::anchor);
  types()
      .Add<SpriteRenderer>("SpriteRenderer")
      .Field("sprite", &SpriteRenderer::sprite)
      .Field("color", &SpriteRenderer::color)
      .Field("size", &SpriteRenderer::size);
}

}  // namespace platform::render
