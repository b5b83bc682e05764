#pragma once
// The renderer's shader programs. Internal to the render folder.
#include "GlApi.h"

#include <string_view>

namespace platform::render::gl {

/// What a mesh program draws besides colour x tint x Lambert light (per vertex) + emission.
struct MeshVariant {
  bool textured = false;       ///< x the main texture
  bool distanceField = false;  ///< the texture's alpha is a distance field (text); its colour is not used
  bool fog = false;            ///< distance fog into the horizon colour
  bool particles = false;      ///< instances are particle quads (centre, size, tint) turned by uFacing
  int Index() const { return int(textured) | int(distanceField) << 1 | int(fog) << 2 | int(particles) << 3; }
};
inline constexpr int kMeshVariants = 16;

/// Instanced meshes in one of their variants.
GLuint BuildMeshProgram(std::string_view header, MeshVariant variant);
/// The screen layer: pixel-space quads, solid, textured or distance-field text.
GLuint BuildScreenProgram(std::string_view header);
/// The sky behind the scene: one full-screen triangle (three vertices, no attributes).
GLuint BuildSkyProgram(std::string_view header);

}  // namespace platform::render::gl
