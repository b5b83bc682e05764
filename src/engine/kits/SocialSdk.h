#pragma once
// The social SDK: initialisation and the activate-app event.
#include <functional>

namespace platform::kits {

class SocialSdk {
public:
  virtual ~SocialSdk() = default;
  /// True once initialisation has completed.
  virtual bool IsInitialized() const = 0;
  /// Starts initialisation; `onComplete`, when given, runs once it has completed.
  virtual void Initialize(std::function<void()> onComplete = {}) = 0;
  /// Reports that the app was activated (started or brought back).
  virtual void ActivateApp() = 0;
};

}  // namespace platform::kits
