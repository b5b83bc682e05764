#pragma once
// Desktop social SDK: initialises at once (the completion runs inside Initialize) and counts what
// it was told; nothing leaves the machine.
#include "engine/kits/SocialSdk.h"

namespace platform::kits {

class DesktopSocialSdk final : public SocialSdk {
public:
  bool IsInitialized() const override { return initialized_; }
  void Initialize(std::function<void()> onComplete = {}) override;
  void ActivateApp() override;

  /// Number of Initialize calls.
  int InitializeCalls() const { return initializeCalls_; }
  /// Number of activate-app events.
  int Activations() const { return activations_; }

private:
  bool initialized_ = false;
  int initializeCalls_ = 0;
  int activations_ = 0;
};

}  // namespace platform::kits
