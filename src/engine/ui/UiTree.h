#pragma once
// The walk over the interface that drawing and pointer hit tests share, so both see the same
// objects, rectangles and order: what is drawn later is on top and is hit first.
#include "engine/base/Math.h"
#include "engine/ui/UiRect.h"

#include <functional>
#include <vector>

namespace platform {
class SceneObject;
}

namespace platform::ui {

class Canvas;

/// One object of an active canvas, as the walk reaches it.
struct UiNode {
  SceneObject* object = nullptr;
  PixelRect rect;            ///< window pixels, origin top-left
  float scale = 1;           ///< window pixels per canvas unit of its canvas
  float alpha = 1;           ///< product of the fades at and above the object
  bool interactable = true;  ///< false below a fade that blocks pointer input
  bool portrait = false;     ///< the window is taller than wide: portrait rectangles apply
};

/// The enabled canvases on active objects of the loaded scenes, in drawing order: by sortOrder, ties in
/// tree order (the loaded scene before the objects kept across loads).
std::vector<Canvas*> CanvasesInOrder();

/// Visits every object active in hierarchy under the active canvases, in drawing order: canvas by
/// canvas, each object before its children, siblings in order. A canvas nested in another one is
/// visited in its own turn, not as part of its parent.
void VisitInterface(Vec2 window, const std::function<void(const UiNode&)>& visit);

}  // namespace platform::ui
