/*
 * Ties scene components to the drawing. The lifecycle hooks hand components to the current render
 * system and take them back, while the material methods give a renderer its own copies of shared
 * materials on first write. CameraFrom flattens a camera component into the value the renderer
 * draws with, Main picks the camera in use, and RegisterRenderTypes lists the fields known by
 * name. Material writes here go through OwnMaterial, which raises materialVersion when it fills an
 * empty slot.
 */
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/RenderSystem.h"
#include "engine/render/scene/TextMesh.h"

namespace platform::render {
namespace {

// Scene components reach the drawing through the current render system; without one (tools, tests
// of game logic) they are plain data.
template <class T>
void ShowIn(T& component) {
  // The template keeps the concrete type, so Show receives a MeshRenderer or a LightComponent,
  // while Hide and Forget need no more than the Component base.
  if (RenderSystem* system = RenderSystem::Current()) system->Show(component);
}
void HideIn(Component& component) {
  if (RenderSystem* system = RenderSystem::Current()) system->Hide(component);
}
void ForgetIn(Component& component) {
  if (RenderSystem* system = RenderSystem::Current()) system->Forget(component);
}

}  // namespace

void MeshRenderer::OnEnabled() { ShowIn(*this); }
void MeshRenderer::OnDisabled() { HideIn(*this); }
void MeshRenderer::OnDestroyed() { ForgetIn(*this); }
void TextMesh::OnEnabled() { ShowIn(*this); }
void TextMesh::OnDisabled() { HideIn(*this); }
void TextMesh::OnDestroyed() { ForgetIn(*this); }
void SpriteRenderer::OnEnabled() { ShowIn(*this); }
void SpriteRenderer::OnDisabled() { HideIn(*this); }
void SpriteRenderer::OnDestroyed() { ForgetIn(*this); }
void CameraComponent::OnEnabled() { ShowIn(*this); }
// Cameras and lights are forgotten as soon as they are disabled, so they need no OnDestroyed hook
// here; meshes, texts and sprites are only hidden then, and forgotten when destroyed.
void CameraComponent::OnDisabled() { ForgetIn(*this); }
void LightComponent::OnEnabled() { ShowIn(*this); }
void LightComponent::OnDisabled() { ForgetIn(*this); }

void MeshRenderer::MarkMaterialsChanged() {
  // The version rises even without a render system, so the count does not depend on whether
  // anything is drawing.
  ++materialVersion;
  if (RenderSystem* system = RenderSystem::Current()) system->MaterialsChanged(*this);
}

std::vector<MaterialRef> MeshRenderer::currentMaterials() const {
  std::vector<MaterialRef> result;
  result.reserve(materials.size());
  // Keeps one entry per slot, so result[i] belongs to materials[i] even where it is null.
  for (size_t i = 0; i < materials.size(); ++i) result.push_back(currentMaterial(i));
  return result;
}

MaterialRef MeshRenderer::currentMaterial(size_t index) const {
  if (index >= materials.size()) return nullptr;
  // An own copy wins over the shared material. own_ grows only on a write, so it can be shorter
  // than materials: with three materials and own_ still empty, index 2 falls through to the shared
  // one.
  return index < own_.size() && own_[index] ? own_[index] : materials[index].shared();
}

MaterialRef MeshRenderer::EditableMaterial(size_t index) {
  // OwnMaterial has to run first, since it may resize own_ and fill the slot that is then read; it
  // returns null only for an index out of range.
  return OwnMaterial(index) ? own_[index] : nullptr;
}

// Copy on first write: later calls for the same slot return the same copy. own_ keeps ownership,
// so the pointer is for immediate use and EditableMaterial is the way to hold on to one.
Material* MeshRenderer::OwnMaterial(size_t index) {
  if (index >= materials.size()) return nullptr;
  if (own_.size() < materials.size()) own_.resize(materials.size());
  if (!own_[index]) {
    MaterialRef shared = materials[index].shared();
    // A slot without a shared material gets a fresh one named after the object, so a valid index
    // always has something to edit.
    own_[index] = shared ? shared->Clone() : Material::Make(object().name());
    // Reported only when the slot changes to another material; later writes reach the same copy
    // and leave materialVersion alone.
    MarkMaterialsChanged();
  }
  return own_[index].get();
}

// Hurt flashes set a colour on thousands of renderers a frame: no handle is copied for it.
void MeshRenderer::SetColor(std::string_view property, platform::Color color) {
  // The first call gives every slot its own copy, so other renderers sharing those materials keep
  // their colour.
  for (size_t i = 0; i < materials.size(); ++i) {
    if (Material* m = OwnMaterial(i)) m->SetColor(property, ToRender(color));
  }
}

Camera CameraFrom(const CameraComponent& camera) {
  // A snapshot: later changes to the component or its transform show only after another call.
  return {.position = camera.transform().position(),
          .rotation = camera.transform().rotation(),
          .verticalFovDegrees = camera.fieldOfView,
          .minHorizontalFovDegrees = camera.minHorizontalFieldOfView,
          .wideningBelow = camera.wideningBelow,
          .nearClip = camera.nearPlane,
          .farClip = camera.farPlane,
          .clearColor = ToRender(camera.clearColor),
          .sky = {.enabled = camera.sky,
                  .zenith = ToRender(camera.skyColor),
                  .horizon = ToRender(camera.horizonColor),
                  .hills = ToRender(camera.hillsColor),
                  .fogStart = camera.fogStart,
                  .fogEnd = camera.fogEnd}};
}

CameraComponent* CameraComponent::Main() {
  World& world = GetWorld();
  // Accepts null because an object with the tag may have no camera component.
  auto running = [](const CameraComponent* camera) { return camera && camera->isRunning(); };
  // The test is part of the search, so a tagged object whose camera is missing or not running does
  // not count as found. Any running camera is the fallback, and null means there is none.
  if (SceneObject* tagged = world.FindTagged("MainCamera", [&](const SceneObject& o) { return running(o.Get<CameraComponent>()); }))
    return tagged->Get<CameraComponent>();
  return world.FindFirstWhere<CameraComponent>([&](const CameraComponent& camera) { return running(&camera); });
}

void RegisterRenderTypes() {
  // The strings are the registered names and can differ from the C++ ones, as "Camera" does for
  // CameraComponent; data using them depends on the string.
  types().Add<MeshRenderer>("MeshRenderer").Field("mesh", &MeshRenderer::mesh).Field("materials", &MeshRenderer::materials);
  types()
      .Add<CameraComponent>("Camera")
      .Field("fieldOfView", &CameraComponent::fieldOfView)
      .Field("minHorizontalFieldOfView", &CameraComponent::minHorizontalFieldOfView)
      .Field("wideningBelow", &CameraComponent::wideningBelow)
      .Field("nearPlane", &CameraComponent::nearPlane)
      .Field("farPlane", &CameraComponent::farPlane)
      .Field("clearColor", &CameraComponent::clearColor)
      .Field("sky", &CameraComponent::sky)
      .Field("skyColor", &CameraComponent::skyColor)
      .Field("horizonColor", &CameraComponent::horizonColor)
      .Field("hillsColor", &CameraComponent::hillsColor)
      .Field("fogStart", &CameraComponent::fogStart)
      .Field("fogEnd", &CameraComponent::fogEnd);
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
