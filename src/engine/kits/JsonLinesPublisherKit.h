#pragma once
// Desktop publisher kit: one JSON line per report in "publisher.jsonl" in the data folder,
// {"time":..,"report":"game_started","level":N} or
// {"time":..,"report":"game_finished","levelComplete":B,"score":S}.
#include "engine/kits/PublisherKit.h"

#include "engine/kits/JsonLines.h"

#include <filesystem>

namespace platform::kits {

class JsonLinesPublisherKit final : public PublisherKit {
public:
  /// Writes to `dataFolder`/publisher.jsonl; the folder must exist.
  explicit JsonLinesPublisherKit(const std::filesystem::path& dataFolder);

  void GameStarted(int level) override;
  void GameFinished(bool levelComplete, float score) override;

  /// The file reports go to.
  const std::filesystem::path& File() const { return file_.path(); }

private:
  JsonLinesFile file_;
};

}  // namespace platform::kits
