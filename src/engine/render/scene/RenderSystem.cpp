/*
 * Keeps a renderer's instances and texts in step with the scene's components and draws the frame.
 * Components announce themselves through Show, Hide, Forget and MaterialsChanged, which update the
 * bookkeeping in `drawn_` and leave new drawings in `pending_`. Render then applies moves, makes
 * or re-binds what is pending, compares texts and sprites with what was last drawn, sets camera
 * and light, refills the billboard stream, runs the overlays and draws. `byObject_` leads from a
 * moved object to its drawings, which are linked through pointers into `drawn_`.
 */
#include "engine/render/scene/RenderSystem.h"

#include "engine/core/SceneObject.h"
#include "engine/render/Primitives.h"
#include "engine/render/scene/CameraComponent.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/TextMesh.h"

#include <glm/ext/matrix_transform.hpp>
#include <glm/gtc/quaternion.hpp>

#include <algorithm>
#include <cmath>
#include <optional>

namespace platform::render {
namespace {

RenderSystem* current = nullptr;

// Names match exactly, case included. A new shape also belongs in the list MakeMesh prints for an
// unknown name.
std::optional<PrimitiveShape> ShapeNamed(std::string_view name) {
  if (name == "box") return PrimitiveShape::Box;
  if (name == "cylinder") return PrimitiveShape::Cylinder;
  if (name == "sphere") return PrimitiveShape::Sphere;
  if (name == "plane") return PrimitiveShape::Plane;
  if (name == "quad") return PrimitiveShape::Quad;
  return std::nullopt;
}

// Generation in the high half, index in the low: generation 2, index 5 gives 8589934597.
uint64_t Packed(InstanceId id) { return (uint64_t(id.generation) << 32) | id.index; }

// A soft round dot, so particles read as puffs rather than squares.
TextureRef MakeDotTexture() {
  constexpr int kSize = 32;
  // Clear pixels are white too, so filtering between them and the dot does not darken its rim.
  Image image = Image::Filled(kSize, kSize, 4, Color(1.0f, 1.0f, 1.0f, 0.0f));
  for (int y = 0; y < kSize; ++y) {
    for (int x = 0; x < kSize; ++x) {
      const float dx = (x + 0.5f) / kSize * 2 - 1, dy = (y + 0.5f) / kSize * 2 - 1;
      // Distance from the centre, turned round: 1 in the middle, 0 at the inscribed circle and
      // beyond. Doubled and capped below, it gives full opacity out to half the radius, then a
      // fade: at 0.75 of the radius, 0.25 * 2 = 0.5.
      const float edge = std::clamp(1 - std::sqrt(dx * dx + dy * dy), 0.0f, 1.0f);
      image.Set(x, y, Color(1.0f, 1.0f, 1.0f, std::min(1.0f, edge * 2)));
    }
  }
  return std::make_shared<const Texture>("Dot", std::move(image), Sampling{.repeat = false, .mipmaps = false});
}

// The scale is applied on the right of `world`, so it stretches the quad along the sprite's own
// axes before the object's rotation: a size of (2, 3) doubles its x and triples its y.
glm::mat4 SpriteModel(const SpriteRenderer& sprite, const glm::mat4& world) {
  return glm::scale(world, {sprite.size.x, sprite.size.y, 1.0f});
}

glm::mat4 SpriteModel(const SpriteRenderer& sprite) { return SpriteModel(sprite, sprite.transform().localToWorld()); }

}  // namespace

// `previous_` takes the old `current` before the body replaces it. Components that started running
// earlier had no way to reach this system, so the loops below show them now.
RenderSystem::RenderSystem(World& world, Renderer& renderer, Settings settings)
    : world_(world),
      renderer_(renderer),
      settings_(std::move(settings)),
      movedChannel_(world.OpenMovedChannel()),
      previous_(current),
      defaultMaterial_(Material::Make("Default")),
      billboardMaterial_(MakeSpriteMaterial(MakeDotTexture(), "Billboard")) {
  current = this;
  for (MeshRenderer* r : world_.FindAll<MeshRenderer>())
    if (r->isRunning()) Show(*r);
  for (TextMesh* t : world_.FindAll<TextMesh>())
    if (t->isRunning()) Show(*t);
  for (SpriteRenderer* s : world_.FindAll<SpriteRenderer>())
    if (s->isRunning()) Show(*s);
  for (CameraComponent* c : world_.FindAll<CameraComponent>())
    if (c->isRunning()) Show(*c);
  for (LightComponent* l : world_.FindAll<LightComponent>())
    if (l->isRunning()) Show(*l);
}

RenderSystem::~RenderSystem() {
  // Unmake clears the instance list of each drawn MeshRenderer, so those components must still
  // exist here.
  for (auto& [component, drawn] : drawn_) Unmake(drawn);
  renderer_.StreamParticles(PrimitiveMesh(PrimitiveShape::Quad), billboardMaterial_).clear();
  world_.CloseMovedChannel(movedChannel_);
  if (current == this) current = previous_;
}

RenderSystem* RenderSystem::Current() { return current; }

void RenderSystem::AddBillboardSource(BillboardSource* source) { billboardSources_.push_back(source); }

void RenderSystem::AddScreenOverlay(int order, std::function<void(ScreenLayer&, glm::ivec2)> overlay) {
  // upper_bound lands after equal orders: with 0 and 1000 present, another 0 goes between them and
  // is drawn after the first 0.
  auto at = std::upper_bound(overlays_.begin(), overlays_.end(), order,
                             [](int o, const Overlay& other) { return o < other.order; });
  overlays_.insert(at, {order, std::move(overlay)});
}

// Registration ---------------------------------------------------------------------------------

void RenderSystem::Show(MeshRenderer& renderer) { Track(renderer, Kind::Mesh); }
void RenderSystem::Show(TextMesh& text) { Track(text, Kind::Text); }
void RenderSystem::Show(SpriteRenderer& sprite) { Track(sprite, Kind::Sprite); }

// Cameras have no drawing; the list is all that is kept. Its order decides which one wins in
// UpdateCameraAndLight, and Forget takes the camera out.
void RenderSystem::Show(CameraComponent& camera) {
  if (&camera.object().world() == &world_) cameras_.push_back(&camera);
}

void RenderSystem::Show(LightComponent& light) {
  if (&light.object().world() == &world_) lights_.push_back(&light);
}

// Registers a component on its first Show and just makes it visible again on later ones. Nothing
// is sent to the renderer for a new drawing until ApplyPending, so a component may still be
// filling in its fields.
void RenderSystem::Track(Component& component, Kind kind) {
  if (&component.object().world() != &world_) return;
  auto [it, added] = TrackEntry(component);
  Drawn& drawn = it->second;
  if (added) {
    drawn.component = &component;
    drawn.transform = &component.transform();
    drawn.kind = kind;
    const ObjectId id = component.object().id();
    // Grow first: the reference taken below would dangle if the vector moved afterwards.
    if (id.index >= byObject_.size()) byObject_.resize(id.index + 1);
    ObjectDrawings& drawings = byObject_[id.index];
    // The slot now belongs to a newer object, so the list of the previous one is dropped, not
    // extended.
    if (drawings.generation != id.generation) drawings = {id.generation, nullptr};
    // New drawings go to the front: a mesh followed by a text on the same object gives text, then
    // mesh.
    drawn.nextOnObject = drawings.first;
    drawings.first = &drawn;
    if (kind != Kind::Mesh) polled_.push_back(&component);
  }
  drawn.visible = true;
  if (drawn.made) {
    SetVisible(drawn, true);  // hidden drawings follow their moves, so only the flag changes
  } else {
    Queue(drawn);
  }
}

// The entry stays tracked and placed, so showing it again costs a flag rather than a new instance.
// A component hidden while still pending is made hidden.
void RenderSystem::Hide(Component& component) {
  auto found = drawn_.find(&component);
  if (found == drawn_.end()) return;
  found->second.visible = false;
  SetVisible(found->second, false);
}

// Can be called for a component that was never tracked: the erases find nothing and the lookup
// returns early. The component must still be alive, as its object's id is read and Unmake may
// write to it.
void RenderSystem::Forget(Component& component) {
  std::erase(cameras_, &component);
  std::erase(lights_, &component);
  auto found = drawn_.find(&component);
  if (found == drawn_.end()) return;
  Unmake(found->second);
  const ObjectId id = component.object().id();
  if (FirstDrawingOf(id)) {
    // Walks the links rather than the drawings, so removing the first entry and a later one are
    // the same assignment.
    for (Drawn** link = &byObject_[id.index].first; *link; link = &(*link)->nextOnObject) {
      if (*link == &found->second) {
        *link = found->second.nextOnObject;
        break;
      }
    }
  }
  std::erase(polled_, &component);
  // The node leaves the map but keeps its memory. An entry left in `pending_` is harmless, since
  // ApplyPending looks components up again.
  spareNodes_.push_back(drawn_.extract(found));
}

// Drawings come and go with every spawned car: their map's nodes are kept and handed out again.
std::pair<RenderSystem::DrawnMap::iterator, bool> RenderSystem::TrackEntry(const Component& component) {
  auto found = drawn_.find(&component);
  if (found != drawn_.end()) return {found, false};
  if (spareNodes_.empty()) return drawn_.try_emplace(&component);
  DrawnMap::node_type node = std::move(spareNodes_.back());
  spareNodes_.pop_back();
  node.key() = &component;
  // Clears the last user's state. A stale `queued`, for one, would make Queue return early and the
  // new drawing would never be made.
  node.mapped() = Drawn{};
  return {drawn_.insert(std::move(node)).position, true};
}

// The generation check keeps an id of a destroyed object from reaching the drawings of the object
// now in its slot. Null also means that the object has no drawings left.
RenderSystem::Drawn* RenderSystem::FirstDrawingOf(ObjectId id) const {
  if (id.index >= byObject_.size() || byObject_[id.index].generation != id.generation) return nullptr;
  return byObject_[id.index].first;
}

void RenderSystem::MaterialsChanged(MeshRenderer& renderer) {
  auto found = drawn_.find(&renderer);
  if (found != drawn_.end()) Queue(found->second);
}

void RenderSystem::Queue(Drawn& drawn) {
  // Several changes in one frame lead to one Make, which reads the component's fields as they are
  // by then.
  if (drawn.queued) return;
  drawn.queued = true;
  pending_.push_back(drawn.component);
}

// Making and removing drawings -------------------------------------------------------------------

void RenderSystem::Make(Drawn& drawn) {
  switch (drawn.kind) {
    case Kind::Mesh: MakeMesh(drawn, static_cast<MeshRenderer&>(*drawn.component)); break;
    case Kind::Text: MakeText(drawn, static_cast<TextMesh&>(*drawn.component)); break;
    case Kind::Sprite: MakeSprite(drawn, static_cast<SpriteRenderer&>(*drawn.component)); break;
  }
}

// Runs for new renderers and again after MaterialsChanged, so it must cope with a drawing that is
// already made.
void RenderSystem::MakeMesh(Drawn& drawn, MeshRenderer& renderer) {
  const std::optional<PrimitiveShape> shape = ShapeNamed(renderer.mesh);
  if (!shape) {
    world_.LogOnce("object " + renderer.object().path() + ": MeshRenderer mesh `" + renderer.mesh +
                   "` is unknown (box, cylinder, sphere, plane or quad); it is not drawn");
    // A renderer switched to an unknown mesh loses its old drawing; it is tried again at the next
    // Show or MaterialsChanged.
    Unmake(drawn);
    return;
  }
  const MeshRef& mesh = PrimitiveMesh(*shape);
  const MaterialRef first = renderer.currentMaterial(0);
  const MaterialRef& material = first ? first : defaultMaterial_;
  // With the mesh unchanged the instance is kept, and with it its id, transform and visibility;
  // only a different material is sent. Another mesh needs a new instance.
  if (drawn.made && drawn.meshId == mesh->Id()) {
    if (drawn.materialId != material->Id()) renderer_.SetInstanceMaterial(drawn.instance, material);
    ++stats_.rebinds;
  } else {
    // Both lines read `made` before Unmake clears it: a replaced instance counts as a rebind, a
    // first one as created.
    stats_.rebinds += drawn.made;
    stats_.created += !drawn.made;
    Unmake(drawn);
    drawn.instance = renderer_.AddInstance(mesh, material, renderer.transform().localToWorld());
    drawn.made = true;
    if (!drawn.visible) renderer_.SetInstanceVisible(drawn.instance, false);
  }
  drawn.meshId = mesh->Id();
  drawn.materialId = material->Id();
  renderer.instances.assign(1, Packed(drawn.instance));
}

void RenderSystem::MakeText(Drawn& drawn, TextMesh& text) {
  // The font is loaded when the first text needs it and tried once; after a failure, texts stay
  // undrawn for the life of this system.
  if (!fontTried_) {
    fontTried_ = true;
    font_ = Font::Load(settings_.fontFile);
  }
  if (!font_) {
    world_.LogOnce("object " + text.object().path() + ": TextMesh is not drawn: no font at " +
                   settings_.fontFile.string());
    return;
  }
  drawn.text = renderer_.Texts().Add(TextOf(text), text.transform().localToWorld());
  // Without a text id the drawing stays unmade, and the steps that touch drawings pass over it.
  drawn.made = bool(drawn.text);
  if (!drawn.made) return;
  drawn.look = LookOf(text);
  if (!drawn.visible) renderer_.Texts().SetVisible(drawn.text, false);
  ++stats_.created;
}

void RenderSystem::MakeSprite(Drawn& drawn, SpriteRenderer& sprite) {
  // Runs for unmade sprites only: Track queues nothing already made, and MaterialsChanged takes
  // mesh renderers.
  drawn.instance = renderer_.AddInstance(PrimitiveMesh(PrimitiveShape::Quad), SpriteMaterial(sprite.sprite),
                                         SpriteModel(sprite), ToRender(sprite.color));
  drawn.made = true;
  drawn.look = LookOf(sprite);
  if (!drawn.visible) renderer_.SetInstanceVisible(drawn.instance, false);
  ++stats_.created;
}

// Does nothing for an unmade drawing, so callers need not check. The entry itself stays in
// `drawn_`, ready to be made again.
void RenderSystem::Unmake(Drawn& drawn) {
  if (!drawn.made) return;
  if (drawn.kind == Kind::Text) {
    renderer_.Texts().Remove(drawn.text);
  } else {
    renderer_.RemoveInstance(drawn.instance);
  }
  // The ids in the list die with the instance; they must not outlive it.
  if (drawn.kind == Kind::Mesh) static_cast<MeshRenderer*>(drawn.component)->instances.clear();
  drawn.made = false;
}

void RenderSystem::SetVisible(Drawn& drawn, bool visible) {
  // Nothing to switch yet; Make reads `visible` when the drawing appears.
  if (!drawn.made) return;
  if (drawn.kind == Kind::Text) {
    renderer_.Texts().SetVisible(drawn.text, visible);
  } else {
    renderer_.SetInstanceVisible(drawn.instance, visible);
  }
}

void RenderSystem::PlaceMatrix(Drawn& drawn, const glm::mat4& world) {
  switch (drawn.kind) {
    case Kind::Mesh: renderer_.SetInstanceTransform(drawn.instance, world); break;
    case Kind::Text: renderer_.Texts().SetTransform(drawn.text, world); break;
    case Kind::Sprite:
      // The sprite's size is part of its matrix, so it has to be multiplied in again at each move.
      renderer_.SetInstanceTransform(drawn.instance, SpriteModel(static_cast<SpriteRenderer&>(*drawn.component), world));
      break;
  }
}

// Has to cover each text field that TextOf passes on: a field left out here could change without
// PollLooks noticing.
RenderSystem::Look RenderSystem::LookOf(const TextMesh& text) {
  Look look;
  look.text = text.text;
  look.anchor = text.anchor;
  look.color = text.color;
  look.size = text.characterSize;
  return look;
}

// Sprite fields only; the text ones keep their defaults on both sides of a comparison and so never
// differ.
RenderSystem::Look RenderSystem::LookOf(const SpriteRenderer& sprite) {
  Look look;
  look.sprite = sprite.sprite;
  look.color = sprite.color;
  look.quad = sprite.size;
  return look;
}

WorldText RenderSystem::TextOf(const TextMesh& text) {
  HAlign align = HAlign::Center;
  if (text.anchor == "left") {
    align = HAlign::Left;
  } else if (text.anchor == "right") {
    align = HAlign::Right;
  } else if (text.anchor != "center") {
    world_.LogOnce("object " + text.object().path() + ": TextMesh anchor `" + text.anchor +
                   "` is unknown (left, center or right); it is centred");
  }
  return {.text = text.text,
          .font = font_,
          .size = text.characterSize,
          .color = ToRender(text.color),
          .anchor = {align, VAlign::Middle}};
}

// One material per sprite name, shared by the sprites that show it. A name whose picture is
// missing is cached as well, so the file is not tried again each frame.
MaterialRef RenderSystem::SpriteMaterial(const std::string& sprite) {
  auto found = spriteMaterials_.find(sprite);
  if (found != spriteMaterials_.end()) return found->second;
  // A missing picture is logged by the image loader once, here, and the sprite shows a plain quad.
  TextureRef texture = sprite.empty() ? nullptr : LoadTexture(settings_.spritesFolder / (sprite + ".png"));
  MaterialRef material = MakeSpriteMaterial(std::move(texture), sprite.empty() ? "Sprite" : sprite);
  spriteMaterials_.emplace(sprite, material);
  return material;
}

// The frame --------------------------------------------------------------------------------------

void RenderSystem::Render() {
  // Counters start over here, so LastSync describes the latest frame alone.
  stats_ = {};
  // Moves first: what is made afterwards already reads its final transform.
  ApplyMoved();
  ApplyPending();
  PollLooks();
  UpdateCameraAndLight();
  DrawBillboards();
  const glm::ivec2 viewport = renderer_.ViewportSize();
  // Overlays fill the screen layer, so they must run before RenderFrame draws it.
  for (const Overlay& overlay : overlays_) overlay.draw(renderer_.Screen(), viewport);
  renderer_.RenderFrame();
}

void RenderSystem::ApplyMoved() {
  world_.TakeMoved(movedChannel_, moved_);
  TransformTable& transforms = world_.transforms();
  // Moved drawings are scattered over far more memory than the cache holds: each is fetched a few turns
  // ahead. Their matrices come from the table, refreshed by the take.
  constexpr size_t kFetchDrawing = 8;
  const size_t count = moved_.size();
  for (size_t i = 0; i < count; ++i) {
    // At turn 0 this fetches the drawing of entry 8; the last eight turns have nothing further to
    // fetch. The lookup reads `byObject_` only, without touching the drawing itself.
    if (i + kFetchDrawing < count) {
      if (const Drawn* ahead = FirstDrawingOf(moved_[i + kFetchDrawing])) __builtin_prefetch(ahead);
    }
    Drawn* drawing = FirstDrawingOf(moved_[i]);
    if (!drawing) continue;
    const glm::mat4& world = transforms.World(moved_[i].index);
    for (; drawing; drawing = drawing->nextOnObject) {
      // Unmade drawings have no instance to place; ApplyPending gives them the current transform
      // when it makes them.
      if (!drawing->made) continue;
      PlaceMatrix(*drawing, world);
      ++stats_.transformUpdates;
    }
  }
}

void RenderSystem::ApplyPending() {
  std::vector<const Component*> pending;
  // Swapped out first, so anything queued while making goes to the next frame's list instead of
  // growing the one being walked.
  pending.swap(pending_);
  for (const Component* component : pending) {
    auto found = drawn_.find(component);
    // The pointer is used as a key and not followed, as its component may be gone. If a new
    // component took the same address, the list can hold it twice; the cleared flag makes the
    // second turn a skip.
    if (found == drawn_.end() || !found->second.queued) continue;
    found->second.queued = false;
    Make(found->second);
  }
}

void RenderSystem::PollLooks() {
  for (const Component* component : polled_) {
    // `at` relies on Track and Forget changing `polled_` and `drawn_` together; it throws on a
    // missing entry.
    Drawn& drawn = drawn_.at(component);
    // Hidden drawings keep their old look, so edits made meanwhile are found by the comparison
    // once they are visible again.
    if (!drawn.made || !drawn.visible) continue;
    Look& look = drawn.look;
    if (drawn.kind == Kind::Text) {
      const auto& text = static_cast<const TextMesh&>(*component);
      if (LookOf(text) == look) continue;
      renderer_.Texts().Set(drawn.text, TextOf(text));
      look = LookOf(text);
    } else {
      const auto& sprite = static_cast<const SpriteRenderer&>(*component);
      if (LookOf(sprite) == look) continue;
      // Each field has its own renderer call, and just those that differ are sent: a fading sprite
      // costs a tint, not a new material or matrix.
      if (sprite.sprite != look.sprite) renderer_.SetInstanceMaterial(drawn.instance, SpriteMaterial(sprite.sprite));
      if (sprite.color != look.color) renderer_.SetInstanceTint(drawn.instance, ToRender(sprite.color));
      if (sprite.size != look.quad) renderer_.SetInstanceTransform(drawn.instance, SpriteModel(sprite));
      look = LookOf(sprite);
    }
    ++stats_.fieldUpdates;
  }
}

void RenderSystem::UpdateCameraAndLight() {
  const auto tagged = std::ranges::find_if(cameras_, [](const CameraComponent* c) { return c->object().tag() == "MainCamera"; });
  // The first tagged camera, else the first in the list, else none.
  const CameraComponent* main = tagged != cameras_.end() ? *tagged : cameras_.empty() ? nullptr : cameras_.front();
  // With no camera running, the renderer keeps the camera it was last given.
  if (main) renderer_.SetCamera(CameraFrom(*main));
  // Sent even with no light running, so the defaults replace a light that has gone.
  Lighting lighting;
  if (!lights_.empty()) {
    const LightComponent* light = lights_.front();
    lighting = {.direction = light->transform().forward(),
                .color = ToRender(light->color),
                .intensity = light->intensity,
                .ambient = ToRender(light->ambient)};
  }
  renderer_.SetLighting(lighting);
}

// Every quad changes every frame (positions, sizes, colours, the camera's turn), so all of them are written
// into one stream rather than kept as instances.
void RenderSystem::DrawBillboards() {
  std::vector<ParticleQuad>& quads = renderer_.StreamParticles(PrimitiveMesh(PrimitiveShape::Quad), billboardMaterial_);
  // The stream still holds the last frame's quads; clearing keeps its capacity for this frame's.
  quads.clear();
  BillboardWriter writer(quads);
  // Sources write in the order they were added, which together with each source's own order fixes
  // the order of the quads in the stream.
  for (BillboardSource* source : billboardSources_) source->Collect(writer);
  stats_.billboards = int(quads.size());
}

}  // namespace platform::render
