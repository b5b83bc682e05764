#pragma once
// The OpenGL 3.3 renderer, drawing into a window's context.
#include <memory>

#include "engine/render/Renderer.h"
#include "engine/render/Window.h"

namespace platform::render {

/// A renderer drawing into `window` (which must outlive it). Logs and returns null when the context
/// lacks OpenGL 3.3 or a shader does not build.
std::unique_ptr<Renderer> MakeGlRenderer(Window& window);

}  // namespace platform::render
