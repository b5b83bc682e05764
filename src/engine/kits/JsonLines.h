#pragma once
// Append-only JSON-lines files in the data folder (analytics events, publisher reports).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform::kits {

/// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcTimestamp();

/// One append-only JSON-lines file. A disk that refuses it (read-only, full) is logged once per streak
/// of failures, not once per line: a game writes many lines and goes on without them.
class JsonLinesFile {
public:
  explicit JsonLinesFile(std::filesystem::path file) : file_(std::move(file)) {}

  /// Appends `record` as one line. Strings that are not valid UTF-8 have the bad bytes replaced, so a
  /// line is always valid JSON. False when the file cannot be written.
  bool Append(const nlohmann::ordered_json& record);
  const std::filesystem::path& path() const { return file_; }

private:
  std::filesystem::path file_;
  bool failing_ = false;  // the last append failed and was logged
};

}  // namespace platform::kits
