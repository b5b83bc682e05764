/*
 * Fills a map from name to clip in which the last clip added under a name wins, so a folder loaded
 * after the generated sounds overrides them. A clip given out by Find stays alive after its
 * replacement, because its holder shares ownership.
 */
#include "engine/audio/ClipLibrary.h"

#include <algorithm>

#include "engine/audio/GameSounds.h"
#include "engine/audio/WavReader.h"
#include "engine/base/Log.h"

namespace platform::audio {
namespace {

std::vector<std::filesystem::path> WavFiles(const std::filesystem::path& folder) {
  std::vector<std::filesystem::path> files;
  std::error_code error;
  // The error code stands in for exceptions: a missing folder gives an empty list, and a failure
  // midway keeps the files found so far. The extension must match exactly, so "a.WAV" is passed
  // over.
  for (std::filesystem::directory_iterator it(folder, error), end; !error && it != end; it.increment(error)) {
    if (it->path().extension() == ".wav") files.push_back(it->path());
  }
  std::sort(files.begin(), files.end());  // a fixed order keeps the log and any replacement stable
  return files;
}

}  // namespace

void ClipLibrary::Add(ClipRef clip) {
  if (!clip) return;
  // Copied out first, as `clip` itself is moved into the map by the next call.
  const std::string name = clip->Name();
  clips_.insert_or_assign(name, std::move(clip));
}

void ClipLibrary::AddGameSounds() {
  for (ClipRef& clip : MakeGameSounds()) Add(std::move(clip));
}

int ClipLibrary::LoadFolder(const std::filesystem::path& folder) {
  int loaded = 0;
  for (const auto& file : WavFiles(folder)) {
    ClipLoad load = LoadWav(file);
    if (!load) {
      log::Warn("audio: skipped " + load.error);
      continue;
    }
    Add(std::move(load.clip));
    ++loaded;
  }
  return loaded;
}

ClipRef ClipLibrary::Find(std::string_view name) const {
  const auto it = clips_.find(name);
  return it == clips_.end() ? nullptr : it->second;
}

std::vector<std::string> ClipLibrary::Names() const {
  std::vector<std::string> names;
  names.reserve(clips_.size());
  for (const auto& entry : clips_) names.push_back(entry.first);
  return names;
}

}  // namespace platform::audio
