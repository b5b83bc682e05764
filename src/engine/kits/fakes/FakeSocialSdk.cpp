/*
 * Initialize queues its callback, and CompleteInitialization marks the SDK ready, then runs the
 * queue.
 */
#include "engine/kits/fakes/FakeSocialSdk.h"

namespace platform::kits {

void FakeSocialSdk::Initialize(std::function<void()> onComplete) {
  calls.push_back(onComplete ? "initialize+callback" : "initialize");
  if (onComplete) pendingCallbacks.push_back(std::move(onComplete));
  if (completeAtOnce) CompleteInitialization();
}

void FakeSocialSdk::ActivateApp() { calls.push_back("activateApp"); }

void FakeSocialSdk::CompleteInitialization() {
  initialized = true;
  std::vector<std::function<void()>> pending;
  // Emptied before the loop, so a callback that calls Initialize cannot grow the list being
  // walked.
  pending.swap(pendingCallbacks);
  for (auto& callback : pending) callback();
}

}  // namespace platform::kits
