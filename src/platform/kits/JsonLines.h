#pragma once
// Append-only JSON-lines files in the data folder (analytics events, publisher reports).
#include <nlohmann/json.hpp>

#include <filesystem>
#include <string>

namespace platform::kits {

/// The current UTC time as "YYYY-MM-DDTHH:MM:SS.mmmZ".
std::string UtcTimestamp();

/// Appends `record` as one line to `file`. Strings that are not valid UTF-8 have the bad bytes
/// replaced, so a line is always valid JSON. Logs and returns false when the file cannot be written.
bool AppendJsonLine(const std::filesystem::path& file, const nlohmann::ordered_json& record);

}  // namespace platform::kits
