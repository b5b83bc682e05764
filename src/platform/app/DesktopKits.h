#pragma once
// The desktop implementations of the outside kits for one run, writing into the data folder.
#include "platform/kits/DesktopDeviceServices.h"
#include "platform/kits/DesktopSocialSdk.h"
#include "platform/kits/FileNotificationKit.h"
#include "platform/kits/JsonLinesAdCallLog.h"
#include "platform/kits/JsonLinesAnalytics.h"
#include "platform/kits/JsonLinesPublisherKit.h"
#include "platform/kits/RecordingNetworkConsent.h"
#include "platform/kits/SimulatedAdsSdk.h"

#include <filesystem>
#include <memory>

namespace platform::app {

class DesktopKits {
public:
  /// Builds every kit over `dataFolder`; the ads simulator reads "ads.json" there (then `headless`
  /// makes rewarded videos play to their end on their own) and writes its loads and shows to "ads.jsonl".
  DesktopKits(const std::filesystem::path& dataFolder, bool headless, uint32_t seed);
  /// Installs them as the process's kits; the destructor puts the fakes back.
  void Install();
  ~DesktopKits();

  kits::SimulatedAdsSdk& ads() { return *ads_; }
  kits::DesktopSocialSdk& social() { return social_; }
  kits::DesktopDeviceServices& device() { return device_; }

private:
  kits::JsonLinesAdCallLog adCalls_;   // before the simulator, which writes to it until it goes
  std::unique_ptr<kits::SimulatedAdsSdk> ads_;
  kits::JsonLinesAnalytics analytics_;
  kits::DesktopSocialSdk social_;
  kits::RecordingNetworkConsent consent_;
  kits::JsonLinesPublisherKit publisher_;
  kits::FileNotificationKit notifications_;
  kits::DesktopDeviceServices device_;
};

}  // namespace platform::app
