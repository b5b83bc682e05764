#pragma once
// The outside kits of one run of the program, writing into the data folder: the ads simulator, the
// JSON-lines analytics and publisher kits, the reminder file, the system's device services.
#include "app/AdInputOwner.h"
#include "engine/kits/SystemDeviceServices.h"
#include "engine/kits/DesktopSocialSdk.h"
#include "engine/kits/FileNotificationKit.h"
#include "engine/kits/JsonLinesAdCallLog.h"
#include "engine/kits/JsonLinesAnalytics.h"
#include "engine/kits/JsonLinesPublisherKit.h"
#include "engine/kits/RecordingNetworkConsent.h"
#include "engine/kits/SimulatedAdsSdk.h"

#include <filesystem>
#include <memory>

namespace platform::app {

class ProgramKits {
public:
  /// Builds every kit over `dataFolder`; the ads simulator reads "ads.json" there (then `headless`
  /// makes rewarded videos play to their end on their own) and writes its loads and shows to "ads.jsonl".
  ProgramKits(const std::filesystem::path& dataFolder, bool headless, uint32_t seed);
  /// Installs them as the process's kits; the destructor puts the fakes back.
  void Install();
  ~ProgramKits();

  kits::SimulatedAdsSdk& ads() { return *ads_; }
  /// Owns the engine's input while a full-screen ad is up (InputState::SetOwner).
  InputOwner& adInput() { return adInput_; }
  kits::DesktopSocialSdk& social() { return social_; }
  kits::SystemDeviceServices& device() { return device_; }

private:
  kits::JsonLinesAdCallLog adCalls_;   // before the simulator, which writes to it until it goes
  std::unique_ptr<kits::SimulatedAdsSdk> ads_;
  AdInputOwner adInput_{*ads_};
  kits::JsonLinesAnalytics analytics_;
  kits::DesktopSocialSdk social_;
  kits::RecordingNetworkConsent consent_;
  kits::JsonLinesPublisherKit publisher_;
  kits::FileNotificationKit notifications_;
  kits::SystemDeviceServices device_;
};

}  // namespace platform::app
