#include "platform/ui/UiTree.h"

#include "platform/core/Engine.h"
#include "platform/ui/Canvas.h"
#include "platform/ui/UiFade.h"
#include "platform/ui/UiLayout.h"

#include <algorithm>

namespace platform::ui {
namespace {

// The node of `object` below `parent`, its own fade included.
UiNode NodeOf(SceneObject& object, const UiNode& parent, PixelRect rect) {
  UiNode node{&object, rect, parent.scale, parent.alpha, parent.interactable};
  if (const UiFade* fade = object.Get<UiFade>()) {
    node.alpha *= fade->alpha;
    node.interactable = node.interactable && fade->interactable;
  }
  return node;
}

void VisitChildren(const UiNode& node, const std::function<void(const UiNode&)>& visit) {
  World& world = node.object->world();
  for (ObjectId id : node.object->children()) {
    SceneObject* child = world.Resolve(id);
    if (!child || !child->activeInHierarchy() || child->Get<Canvas>()) continue;
    const UiRect* rect = child->Get<UiRect>();
    UiNode childNode = NodeOf(*child, node, rect ? LayOutChild(node.rect, *rect, node.scale) : node.rect);
    visit(childNode);
    VisitChildren(childNode, visit);
  }
}

// Fades above a canvas still apply to it (a nested canvas inside a fading panel).
UiNode CanvasNode(Canvas& canvas, Vec2 window) {
  UiNode above{nullptr, {0, 0, window.x, window.y}, canvas.ScaleFor(window), 1, true};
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
  // A walk of the scene trees rather than a type index: its order is stable, so ties draw the same
  // way every frame.
  std::vector<Canvas*> canvases;
  World& world = GetWorld();
  std::function<void(SceneObject&)> collect = [&](SceneObject& object) {
    if (!object.activeInHierarchy()) return;
    if (Canvas* canvas = object.Get<Canvas>(); canvas && canvas->enabled()) canvases.push_back(canvas);
    for (ObjectId id : object.children()) {
      if (SceneObject* child = world.Resolve(id)) collect(*child);
    }
  };
  for (int scene : {world.activeScene(), World::kKept}) {
    for (SceneObject* root : world.Roots(scene)) collect(*root);
  }
  std::stable_sort(canvases.begin(), canvases.end(),
                   [](const Canvas* a, const Canvas* b) { return a->sortOrder < b->sortOrder; });
  return canvases;
}

void VisitInterface(Vec2 window, const std::function<void(const UiNode&)>& visit) {
  for (Canvas* canvas : CanvasesInOrder()) {
    UiNode root = CanvasNode(*canvas, window);
    visit(root);
    VisitChildren(root, visit);
  }
}

}  // namespace platform::ui
