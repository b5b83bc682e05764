#pragma once
// The renderer's shader programs. Internal to the render folder.
#include "platform/render/gl/GlApi.h"

namespace platform::render::gl {

/// Instanced meshes: texture x colour x tint, Lambert light, emission; optional distance-field alpha and
/// distance fog.
GLuint BuildMeshProgram();
/// The screen layer: pixel-space quads, solid, textured or distance-field text.
GLuint BuildScreenProgram();
/// The sky behind the scene: one full-screen triangle (three vertices, no attributes).
GLuint BuildSkyProgram();

}  // namespace platform::render::gl
