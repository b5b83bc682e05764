#pragma once
// Reads animation clips from "<assets>/animations/<name>.json":
//   {"length": 1.0, "loop": false,
//    "curves": [{"path": "Base", "property": "position.y", "keys": [[0, 0], [0.5, 1], [1, 0]]}]}
#include "engine/anim/AnimationClip.h"

#include <filesystem>
#include <memory>
#include <string>

namespace platform::anim {

/// The clip in `file`, or null with `error` set (file, line and what is wrong).
std::shared_ptr<AnimationClip> LoadClipFile(const std::filesystem::path& file, const std::string& name,
                                            std::string& error);
/// Makes clip references resolve from `<assets>/animations/`.
void InstallClipLoader(const std::filesystem::path& assets);

}  // namespace platform::anim
