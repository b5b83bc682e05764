#pragma once
// Shared set-up of the services tests: the game and interface types, fresh kit fakes and preferences, the
// analytics gate closed, and helpers to finish the ad manager's start.
#include "support/GameFixture.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/kits/fakes/FakeKits.h"
#include "game/services/AdmobMediationManager.h"
#include "game/services/ConsentScript.h"

#include <string>
#include <vector>

namespace services_test {

using platform::kits::AdRequest;

/// Whether each request asked for non-personalised ads ("npa" = "1", the only extra allowed).
inline std::vector<bool> NonPersonalised(const std::vector<AdRequest>& requests) {
  std::vector<bool> flags;
  for (const AdRequest& request : requests) {
    flags.push_back(request.Extras().size() == 1 && request.Extra("npa") == "1");
    if (!request.Extras().empty() && !flags.back()) ADD_FAILURE() << "unexpected request extras";
  }
  return flags;
}

class ServicesTest : public velkaro_test::EngineTest {
protected:
  explicit ServicesTest(std::string assets = VELKARO_TEST_FIXTURES) : EngineTest(std::move(assets)) {
    velkaro_test::RegisterAllTypesOnce();
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    velkaro_test::ResetClassWideState();
  }

  /// Loads `scene` and runs its first frame (the start steps).
  void Open(const std::string& scene) {
    ASSERT_TRUE(engine().scenes().LoadNow(scene)) << scene;
    Frames(1);
  }

  /// The manager of the loaded scenes.
  AdmobMediationManager& Manager() {
    AdmobMediationManager* manager = AdmobMediationManager::Instance();
    EXPECT_NE(manager, nullptr);
    return *manager;
  }

  /// Lets the fake SDK finish initialising and hands its callback to the main thread.
  void CompleteInitialization() { CompleteInitialization(kits.ads); }
  void CompleteInitialization(platform::kits::FakeAdsSdk& ads) {
    ads.CompleteInitialization();
    Frames(1);
  }

  /// Fires `fire` as the SDK would and drains the hand-over to the main thread.
  template <class Fire>
  void SdkEvent(Fire fire) {
    fire();
    Frames(1);
  }

  platform::kits::FakeKits kits;
};

}  // namespace services_test
