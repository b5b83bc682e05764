#pragma once
// The OpenGL entry points on each platform: OpenGL 3.3 core through the desktop loader, WebGL2 (OpenGL ES
// 3.0) in the browser. The renderer uses only what both have. Internal to the render folder.
#ifdef __EMSCRIPTEN__
#include <GLES3/gl3.h>
#else
#include <epoxy/gl.h>
#endif

namespace platform::render::gl {

#ifdef __EMSCRIPTEN__
/// The first line of every shader: its language version, and default precisions where the language wants them.
inline constexpr const char* kShaderHeader = "#version 300 es\nprecision highp float;\nprecision highp int;\n";
inline bool ContextSupported() { return true; }  // the page asks for WebGL2 or gets no context at all
#else
inline constexpr const char* kShaderHeader = "#version 330 core\n";
inline bool ContextSupported() { return epoxy_gl_version() >= 33; }
#endif

}  // namespace platform::render::gl
