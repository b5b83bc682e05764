#pragma once
// Clips by name: the generated game sounds and any WAV files shipped in a folder.
#include <filesystem>
#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "engine/audio/Clip.h"

namespace platform::audio {

class ClipLibrary {
public:
  /// Registers `clip` under its name, replacing a clip of the same name.
  void Add(ClipRef clip);
  /// Registers the generated sounds ("click", "coin", "crash", "boost", "gameover", "engine",
  /// "thud", "gem", "heal", "explosion", "siren", "music").
  void AddGameSounds();
  /// Registers every *.wav in `folder` under its file stem, replacing a generated clip of that name, so a
  /// recorded sound can stand in for a generated one. A bad file is logged and skipped; a missing folder
  /// is not an error. Returns how many files were loaded.
  int LoadFolder(const std::filesystem::path& folder);
  /// The clip called `name`, or nullptr.
  ClipRef Find(std::string_view name) const;
  /// Every registered name, sorted.
  std::vector<std::string> Names() const;

private:
  std::map<std::string, ClipRef, std::less<>> clips_;
};

}  // namespace platform::audio
