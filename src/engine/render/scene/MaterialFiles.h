#pragma once
// Reads materials from "<assets>/materials/<name>.json":
//   {"color": [r, g, b, a], "emission": [r, g, b], "texture": "grid" | "ground" | "blob" | "<png name>",
//    "tiling": [x, y], "offset": [x, y], "unlit": false, "transparent": false}
// Every key is optional. "grid" (a checker grid), "ground" (grass with worn patches) and "blob" (a
// soft round spot, for shadows) are made in code; any other texture name is
// "<assets>/textures/<name>.png".
#include "engine/render/Material.h"

#include <filesystem>
#include <string>

namespace platform::render {

/// The material `name` in `assets`, or null with `error` set ("materials/<name>.json:line what is wrong").
MaterialRef LoadMaterialFile(const std::filesystem::path& assets, const std::string& name, std::string& error);
/// Makes material references resolve from `<assets>/materials/`; a material that fails is logged once.
void InstallMaterialLoader(const std::filesystem::path& assets);

}  // namespace platform::render
