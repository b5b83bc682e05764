/*
 * Writes each record as one line at the end of a file and reports failure by return value, logging
 * only the first failure of a streak.
 */
#include "engine/kits/JsonLines.h"

#include "engine/base/Log.h"

#include <fmt/chrono.h>
#include <fmt/format.h>

#include <chrono>
#include <fstream>

namespace platform::kits {

std::string UtcTimestamp() {
  auto now = std::chrono::time_point_cast<std::chrono::milliseconds>(std::chrono::system_clock::now());
  // Dropping to whole seconds leaves the milliseconds as the difference: 5.042 s splits into 5 and
  // 42, printed as "05.042".
  auto seconds = std::chrono::time_point_cast<std::chrono::seconds>(now);
  auto millis = (now - seconds).count();
  return fmt::format("{:%Y-%m-%dT%H:%M:%S}.{:03}Z", fmt::gmtime(std::chrono::system_clock::to_time_t(seconds)), millis);
}

namespace {

// A line that did not fit (a full disk) is cut off again, so the lines before it and after it stay whole.
bool WriteLine(const std::filesystem::path& file, const nlohmann::ordered_json& record) {
  // Indent -1 keeps the record on one line, and newlines inside strings are escaped, so the added
  // one is the sole line break.
  std::string line = record.dump(-1, ' ', false, nlohmann::json::error_handler_t::replace) + "\n";
  std::error_code error;
  std::uintmax_t before = std::filesystem::file_size(file, error);
  std::ofstream out(file, std::ios::app | std::ios::binary);
  out << line;
  out.flush();
  if (out) return true;
  if (!error) std::filesystem::resize_file(file, before, error);
  return false;
}

}  // namespace

bool JsonLinesFile::Append(const nlohmann::ordered_json& record) {
  bool written = WriteLine(file_, record);
  if (!written && !failing_) {
    log::Error(fmt::format("Could not append to {}: check that the data folder exists and is writable", file_.string()));
  }
  // A success clears the flag, so the next failure is logged again.
  failing_ = !written;
  return written;
}

}  // namespace platform::kits
