#pragma once
// A recording social SDK for tests. Initialisation completes inside Initialize unless
// completeAtOnce is false; then the test completes it with CompleteInitialization.
#include "engine/kits/SocialSdk.h"

#include <string>
#include <vector>

namespace platform::kits {

class FakeSocialSdk final : public SocialSdk {
public:
  bool IsInitialized() const override { return initialized; }
  void Initialize(std::function<void()> onComplete = {}) override;
  void ActivateApp() override;

  /// Marks the SDK initialised and runs the pending completion callbacks in order.
  void CompleteInitialization();

  bool initialized = false;
  bool completeAtOnce = true;
  std::vector<std::string> calls;   // "initialize" (with a callback: "initialize+callback"), "activateApp"
  std::vector<std::function<void()>> pendingCallbacks;
};

}  // namespace platform::kits
