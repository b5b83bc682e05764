#pragma once
// A recording publisher kit for tests.
#include "engine/kits/PublisherKit.h"

#include <vector>

namespace platform::kits {

struct PublisherReport {
  enum class Kind { GameStarted, GameFinished } kind = Kind::GameStarted;
  int level = 0;               // GameStarted only
  bool levelComplete = false;  // GameFinished only
  float score = 0;             // GameFinished only

  friend bool operator==(const PublisherReport&, const PublisherReport&) = default;
};

class FakePublisherKit final : public PublisherKit {
public:
  void GameStarted(int level) override { reports.push_back({PublisherReport::Kind::GameStarted, level, false, 0}); }
  void GameFinished(bool levelComplete, float score) override {
    reports.push_back({PublisherReport::Kind::GameFinished, 0, levelComplete, score});
  }

  std::vector<PublisherReport> reports;   // in order
};

}  // namespace platform::kits
