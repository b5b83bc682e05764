#pragma once
// Reading whole files that come from outside the program (scenes, scripts, replays, fonts, kit files):
// only regular files, each kind with a size limit, so a pipe, a device or a huge file can neither hang
// the start nor exhaust memory.
#include <cstddef>
#include <filesystem>
#include <optional>
#include <string>

namespace platform {

/// Size limits per kind of file.
inline constexpr size_t kMaxDataFileBytes = size_t(16) << 20;    // scenes, templates, materials, clips, kit files
inline constexpr size_t kMaxScriptFileBytes = size_t(64) << 20;  // input scripts and replays
inline constexpr size_t kMaxFontFileBytes = size_t(32) << 20;

/// A file's bytes, or why there are none.
struct FileText {
  std::optional<std::string> text;
  std::string error;  // what is wrong, to follow the file's name: "is a folder", "cannot be read (...)"
  bool missing = false;  // there is no such file
};

/// Reads `path` whole when it is a regular file of at most `maxBytes`. Never blocks on a pipe and never
/// reads more than `maxBytes` + 1 bytes.
FileText ReadFileText(const std::filesystem::path& path, size_t maxBytes);

/// A data file of at most kMaxDataFileBytes; nullopt when it cannot be read (see ReadFileText).
std::optional<std::string> ReadTextFile(const std::filesystem::path& path);

}  // namespace platform
