#pragma once
// Builds scene objects from a parsed scene or template file.
//
// A scene file is {"objects": [object, ...]}; a template file is {"object": object}. An object:
//   {"name": "Car", "tag": "Player", "layer": "Car", "active": true,
//    "position": [x, y, z], "rotation": [pitch, yaw, roll] (degrees), "scale": [x, y, z],
//    "keepAcrossLoads": false, "copyOf": "TemplateName",
//    "components": [{"type": "TypeName", "field": value, ...}], "children": [object, ...]}
// References: null, {"ref": "Path/From/Root"} (in a template: relative to its root, "." is the root)
// or {"template": "Name"} (assets/templates/Name.json).
#include "engine/data/DataNode.h"
#include "engine/data/LoadContext.h"

#include <vector>

namespace platform {

class World;
class SceneObject;

struct BuildResult {
  bool ok = false;
  std::vector<SceneObject*> roots;  // staged: not live yet
  std::vector<SceneObject*> kept;   // roots marked "keepAcrossLoads"
};

/// Builds the file's objects staged in `scene`. On an error nothing is left behind and
/// `ctx.error()` says what and where.
BuildResult BuildObjects(const DataNode& file, bool isTemplate, LoadContext& ctx, World& world, int scene);

}  // namespace platform
