#pragma once
// The renderer's two shader programs. Internal to the render folder.
#include "platform/render/gl/GlApi.h"

namespace platform::render::gl {

/// Instanced meshes: texture x colour x tint, Lambert light, emission; optional distance-field alpha.
GLuint BuildMeshProgram();
/// The screen layer: pixel-space quads, solid, textured or distance-field text.
GLuint BuildScreenProgram();

}  // namespace platform::render::gl
