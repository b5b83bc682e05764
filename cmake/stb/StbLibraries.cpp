// The image and font readers compiled from the system's stb headers: for the browser build, which has no
// system library, and for the font fuzzer, which wants them built with its coverage and sanitizers.
#define STB_IMAGE_IMPLEMENTATION
#define STB_IMAGE_WRITE_IMPLEMENTATION
#define STB_TRUETYPE_IMPLEMENTATION
#include <stb_image.h>
#include <stb_image_write.h>
#include <stb_truetype.h>
