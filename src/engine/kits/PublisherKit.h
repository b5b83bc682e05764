#pragma once
// The publisher's game-utility kit: reports of a run's start and end. The kit starts its own
// attribution services; the game only reports.
namespace platform::kits {

class PublisherKit {
public:
  virtual ~PublisherKit() = default;
  /// A run started; `level` counts the runs since the app was launched (1 for the first).
  virtual void GameStarted(int level) = 0;
  /// A run ended; `levelComplete` tells whether it was won, `score` is the reported score.
  virtual void GameFinished(bool levelComplete, float score) = 0;
};

}  // namespace platform::kits
