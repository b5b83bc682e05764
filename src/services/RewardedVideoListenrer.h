#pragma once
// Receives the reward of a rewarded video; implemented by the component that asked for it.

class RewardedVideoListenrer {
public:
  virtual ~RewardedVideoListenrer() = default;
  virtual void RewardedVideoComplete() = 0;
};
