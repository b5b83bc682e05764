#pragma once
// The OpenGL entry points: the build names the platform's header (OpenGL 3.3 core through the desktop
// loader, WebGL2 = OpenGL ES 3.0 in the browser). The renderer uses only what both have, and the window
// says which shading language its context speaks. Internal to the render folder.
#include VELKARO_GL_HEADER
