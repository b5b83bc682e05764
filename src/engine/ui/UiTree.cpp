#include "engine/ui/UiTree.h"

#include "engine/core/Engine.h"
#include "engine/ui/Canvas.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiFullWindow.h"
#include "engine/ui/UiLayout.h"
#include "engine/ui/SafeArea.h"

#include <algorithm>
#include <span>

namespace platform::ui {
namespace {

// The node of `object` below `parent`, its own fade included.
UiNode NodeOf(SceneObject& object, const UiNode& parent, PixelRect rect) {
  UiNode node{&object, rect, parent.scale, parent.alpha, parent.interactable, parent.portrait};
  if (const UiFade* fade = object.Get<UiFade>()) {
    node.alpha *= fade->alpha;
    node.interactable = node.interactable && fade->interactable;
  }
  return node;
}

void VisitChildren(const UiNode& node, Vec2 window, const std::function<void(const UiNode&)>& visit) {
  World& world = node.object->world();
  for (ObjectId id : node.object->children()) {
    SceneObject* child = world.Resolve(id);
    if (!child || !child->activeInHierarchy() || child->Get<Canvas>()) continue;
    const UiRect* rect = RectFor(*child, node.portrait);
    const PixelRect area = child->Get<UiFullWindow>() ? PixelRect{0, 0, window.x, window.y}
                           : rect                      ? LayOutChild(node.rect, *rect, node.scale)
                                                       : node.rect;
    UiNode childNode = NodeOf(*child, node, area);
    visit(childNode);
    VisitChildren(childNode, window, visit);
  }
}

// Fades above a canvas still apply to it (a nested canvas inside a fading panel).
UiNode CanvasNode(Canvas& canvas, Vec2 window) {
  UiNode above{nullptr, SafeRect(window), canvas.ScaleIn(window), 1, true, IsPortrait(window)};
  for (const SceneObject* o = canvas.object().parent(); o; o = o->parent()) {
    if (const UiFade* fade = o->Get<UiFade>()) {
      above.alpha *= fade->alpha;
      above.interactable = above.interactable && fade->interactable;
    }
  }
  return NodeOf(canvas.object(), above, above.rect);
}

}  // namespace

std::vector<Canvas*> CanvasesInOrder() {
  // From the world's index of canvases, not a walk of every object: the interface stays as cheap
  // with thousands of objects in the scene. Ties keep tree order, so they draw the same way every frame.
  // Asked several times a frame: the keys share one buffer, kept for its capacity.
  struct Entry {
    Canvas* canvas;
    size_t keyStart, keyEnd;  // in `keys`
  };
  thread_local std::vector<uint64_t> keys;
  thread_local std::vector<Entry> entries;
  keys.clear();
  entries.clear();
  World& world = GetWorld();
  world.VisitActive<Canvas>([&](Canvas& canvas) {
    if (!canvas.enabled()) return true;
    const size_t start = keys.size();
    world.AppendTreeOrderKey(canvas.object(), keys);
    if (keys[start] <= 1) {
      entries.push_back({&canvas, start, keys.size()});  // the loaded or the kept scene
    } else {
      keys.resize(start);
    }
    return true;
  });
  auto key = [](const Entry& e) { return std::span<const uint64_t>(keys.data() + e.keyStart, e.keyEnd - e.keyStart); };
  std::sort(entries.begin(), entries.end(), [&](const Entry& a, const Entry& b) {
    if (a.canvas->sortOrder != b.canvas->sortOrder) return a.canvas->sortOrder < b.canvas->sortOrder;
    const auto ka = key(a), kb = key(b);
    return std::lexicographical_compare(ka.begin(), ka.end(), kb.begin(), kb.end());
  });
  std::vector<Canvas*> canvases;
  canvases.reserve(entries.size());
  for (const Entry& entry : entries) canvases.push_back(entry.canvas);
  return canvases;
}

void VisitInterface(Vec2 window, const std::function<void(const UiNode&)>& visit) {
  for (Canvas* canvas : CanvasesInOrder()) {
    UiNode root = CanvasNode(*canvas, window);
    visit(root);
    VisitChildren(root, window, visit);
  }
}

}  // namespace platform::ui
