#pragma once
// The ads simulator's calls as one JSON line each in "ads.jsonl" in the data folder:
// {"time":"<UTC>","call":"load"|"show","format":"banner"|"interstitial"|"rewarded_video",
//  "adUnit":"<id>","extras":{...}} plus "size" ("smart" or "<w>x<h>", banners) and "shown" (shows).
#include "engine/kits/AdCallLog.h"
#include "engine/kits/JsonLines.h"

#include <filesystem>
#include <mutex>

namespace platform::kits {

class JsonLinesAdCallLog final : public AdCallLog {
public:
  /// Writes to `dataFolder`/ads.jsonl; the folder must exist.
  explicit JsonLinesAdCallLog(const std::filesystem::path& dataFolder);

  /// Any thread.
  void Record(const AdCall& call) override;

  const std::filesystem::path& File() const { return file_.path(); }

private:
  std::mutex mutex_;   // callers may be on different threads
  JsonLinesFile file_;
};

}  // namespace platform::kits
