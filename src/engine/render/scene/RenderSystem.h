#pragma once
// Draws the scene through a renderer: one instance per mesh renderer (its first material) and per
// sprite renderer, world text per text mesh, one quad per billboard (live particle), the main camera
// (the first running camera tagged "MainCamera", else the first running camera) and the first
// running light.
//
// Work per frame follows what changed. Components tell the current render system when they appear
// (enabled), hide (disabled, which is how visibility follows activeInHierarchy), leave (destroyed)
// or change materials; transforms are rewritten only for the objects the world's moved channel
// reports. Text meshes and sprite renderers are compared with what was drawn, a few fields each.
//
// Systems that add to the screen layer register an overlay here rather than drawing from their own
// Render step, so the frame's 2D items are in place, in order, before the frame is drawn.
// One render system is current at a time (the newest). The engine and the renderer must outlive it.
#include "engine/core/Engine.h"
#include "engine/render/Renderer.h"
#include "engine/render/scene/BillboardSource.h"

#include <filesystem>
#include <functional>
#include <string>
#include <unordered_map>
#include <vector>

namespace platform::render {

class CameraComponent;
class LightComponent;
class MeshRenderer;
class SpriteRenderer;
class TextMesh;

/// What the last frame's sync did.
struct SceneSyncStats {
  int created = 0;           ///< instances and texts made for components that appeared
  int transformUpdates = 0;  ///< instance and text transforms rewritten for moved objects
  int rebinds = 0;           ///< mesh renderers re-bound after a material change
  int fieldUpdates = 0;      ///< text meshes and sprite renderers whose fields changed
  int billboards = 0;        ///< billboard quads drawn
};

/// Screen overlays draw in increasing order; the ads simulator's cards sit above everything.
inline constexpr int kInterfaceOverlayOrder = 0;
inline constexpr int kAdsOverlayOrder = 1000;

class RenderSystem final : public EngineSystem {
public:
  struct Settings {
    std::filesystem::path fontFile{};       ///< the font of text meshes (TrueType)
    std::filesystem::path spritesFolder{};  ///< holds "<sprite>.png" for sprite renderers
  };

  /// Becomes the current render system and picks up the render components already running in `world`.
  RenderSystem(World& world, Renderer& renderer, Settings settings);
  /// Takes everything it added out of the renderer; the previous render system is current again.
  ~RenderSystem() override;
  RenderSystem(const RenderSystem&) = delete;
  RenderSystem& operator=(const RenderSystem&) = delete;

  /// The newest live render system, or null.
  static RenderSystem* Current();

  /// Brings the renderer up to date with the scene, runs the overlays and draws the frame.
  void Render() override;

  /// Adds a source of billboards, asked every frame; it must outlive this system.
  void AddBillboardSource(BillboardSource* source);
  /// Adds a drawer of 2D items over the scene, run every frame just before drawing, by `order`
  /// (equal orders in the order added). It gets the frame's size in pixels.
  void AddScreenOverlay(int order, std::function<void(ScreenLayer&, glm::ivec2 viewport)> overlay);

  const SceneSyncStats& LastSync() const { return stats_; }
  Renderer& renderer() { return renderer_; }

  // The scene components call these --------------------------------------------------------
  /// The component is enabled and active: drawn from the next frame on.
  void Show(MeshRenderer& renderer);
  void Show(TextMesh& text);
  void Show(SpriteRenderer& sprite);
  /// The camera or light is running: a candidate for the frame's view and light, in the order shown.
  void Show(CameraComponent& camera);
  void Show(LightComponent& light);
  /// The component stopped running: its drawing is hidden and kept for when it runs again.
  void Hide(Component& component);
  /// The component is leaving (a camera or light: stopped running): its drawing is removed.
  void Forget(Component& component);
  /// The renderer's mesh or materials changed: re-bound before the next frame is drawn.
  void MaterialsChanged(MeshRenderer& renderer);

private:
  /// The drawn fields of a text mesh or a sprite renderer (the others stay empty).
  struct Look {
    std::string text;
    std::string anchor;
    std::string sprite;
    platform::Color color;
    float size = 0;
    Vec2 quad{0, 0};
    friend bool operator==(const Look&, const Look&) = default;
  };
  enum class Kind : uint8_t { Mesh, Text, Sprite };
  struct Drawn {
    Component* component = nullptr;
    const Transform* transform = nullptr;  // the component's, kept here so a moved drawing is placed in one step
    Kind kind = Kind::Mesh;
    bool made = false;     // the instance or text exists
    bool visible = true;
    bool queued = false;   // waiting in pending_
    Drawn* nextOnObject = nullptr;  // the object's other drawings
    InstanceId instance;
    TextId text;
    uint64_t meshId = 0;
    uint64_t materialId = 0;
    Look look;
  };
  // The drawings of the object in one world slot; stale once the slot holds another object.
  struct ObjectDrawings {
    uint32_t generation = 0;
    Drawn* first = nullptr;
  };
  struct Overlay {
    int order = 0;
    std::function<void(ScreenLayer&, glm::ivec2)> draw;
  };

  void Track(Component& component, Kind kind);
  Drawn* FirstDrawingOf(ObjectId id) const;
  void Queue(Drawn& drawn);
  void Make(Drawn& drawn);
  void MakeMesh(Drawn& drawn, MeshRenderer& renderer);
  void MakeText(Drawn& drawn, TextMesh& text);
  void MakeSprite(Drawn& drawn, SpriteRenderer& sprite);
  void Unmake(Drawn& drawn);
  void ApplyMoved();
  void ApplyPending();
  void PollLooks();
  /// Places the drawing at its object's world matrix `world`.
  void PlaceMatrix(Drawn& drawn, const glm::mat4& world);
  void UpdateCameraAndLight();
  void DrawBillboards();
  WorldText TextOf(const TextMesh& text);
  static Look LookOf(const TextMesh& text);
  static Look LookOf(const SpriteRenderer& sprite);
  MaterialRef SpriteMaterial(const std::string& sprite);
  void SetVisible(Drawn& drawn, bool visible);

  World& world_;
  Renderer& renderer_;
  Settings settings_;
  int movedChannel_;
  std::vector<ObjectId> moved_;  // kept from frame to frame for its capacity
  RenderSystem* previous_;
  SceneSyncStats stats_;
  using DrawnMap = std::unordered_map<const Component*, Drawn>;
  std::pair<DrawnMap::iterator, bool> TrackEntry(const Component& component);
  DrawnMap drawn_;
  std::vector<DrawnMap::node_type> spareNodes_;  // drawn_'s nodes of forgotten drawings, for new ones
  std::vector<ObjectDrawings> byObject_;  // by object slot, into drawn_, whose entries stay put
  std::vector<const Component*> pending_;  // to make or re-bind before the next draw
  std::vector<const Component*> polled_;   // text meshes and sprite renderers
  std::vector<const CameraComponent*> cameras_;  // running, in the order they started running
  std::vector<const LightComponent*> lights_;
  std::vector<BillboardSource*> billboardSources_;
  std::vector<Overlay> overlays_;
  MaterialRef defaultMaterial_;
  MaterialRef billboardMaterial_;
  std::unordered_map<std::string, MaterialRef> spriteMaterials_;
  FontRef font_;
  bool fontTried_ = false;
};

}  // namespace platform::render
