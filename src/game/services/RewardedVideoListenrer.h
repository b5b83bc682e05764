#pragma once
// Receives the reward of a rewarded video; implemented by the component that asked for it.

class RewardedVideoListenrer {
public:
  virtual ~RewardedVideoListenrer() = default;
  /// Called once per reward the video paid, on the main thread.
  virtual void RewardedVideoComplete() = 0;
};
