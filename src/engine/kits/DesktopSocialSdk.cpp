/*
 * Turns initialised before running the completion, so a callback that asks IsInitialized gets
 * true; repeated calls count and complete again but log once.
 */
#include "engine/kits/DesktopSocialSdk.h"

#include "engine/base/Log.h"

namespace platform::kits {

void DesktopSocialSdk::Initialize(std::function<void()> onComplete) {
  ++initializeCalls_;
  if (!initialized_) log::Info("Social SDK initialised (desktop: nothing is sent)");
  initialized_ = true;
  if (onComplete) onComplete();
}

void DesktopSocialSdk::ActivateApp() { ++activations_; }

}  // namespace platform::kits
