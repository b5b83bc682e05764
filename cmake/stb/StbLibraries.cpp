// The image reader and writer compiled from the system's stb headers, for the browser build, which has
// no system library.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
