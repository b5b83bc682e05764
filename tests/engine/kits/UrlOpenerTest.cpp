/*
 * Checks which addresses may leave the program and how they reach the system's opener. Most tests
 * pass in a starter that records its argument list instead of launching anything, so a refusal
 * shows as a starter that was not called. Only the SpawnDetached test starts a real process. The
 * last test follows the same path through SystemDeviceServices, which is given its starter when
 * constructed.
 */
#include "engine/kits/UrlOpener.h"

#include "KitsTestSupport.h"
#include "engine/kits/SystemDeviceServices.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

TEST(UrlOpener, OpensOnlyWebAndMailAddresses) {
  struct Case {
    const char* url;
    bool openable;
  };
  const Case cases[] = {
      {"https://example.org/privacy", true},
      {"http://example.org", true},
      {"HTTPS://Example.org/Terms", true},
      {"mailto:support@example.org?subject=Hi", true},
      {"file:///etc/passwd", false},
      {"javascript:alert(1)", false},
      {"ftp://example.org/file", false},
      {"market://details?id=com.velkaro.chase", false},
      {"data:text/html,<b>hi</b>", false},
      {"", false},
      {"example.org", false},
      {"http:example.org", false},
      {"http://", false},
      {"https:///etc/passwd", false},
      {"mailto:", false},
      {"-https://example.org", false},
      {"https://example.org/a b", false},
      {"https://example.org/\n--help", false},
      {"https://example.org/\x7f", false},
  };
  for (const Case& c : cases) EXPECT_EQ(IsOpenableUrl(c.url), c.openable) << c.url;
}

TEST(UrlOpener, HandsTheAddressToXdgOpenAsOneArgument) {
  std::vector<std::vector<std::string>> started;
  // Captures `started` by reference and copies each argument list, so the lists can be compared
  // after the call.
  ProcessStarter recorder = [&](const std::vector<std::string>& argv) {
    started.push_back(argv);
    return true;
  };
  const std::string url = "https://example.org/?q=a;rm -rf&x=$(id)";
  EXPECT_FALSE(OpenUrlWith(recorder, url)) << "a space is refused before anything starts";
  EXPECT_TRUE(started.empty());

  // With the space written as %20 the address passes. The semicolon, ampersand and $( ) must
  // arrive unchanged inside the single second argument.
  const std::string quoted = "https://example.org/?q=a;rm%20-rf&x=$(id)";
  EXPECT_TRUE(OpenUrlWith(recorder, quoted));
  ASSERT_EQ(started.size(), 1u);
  EXPECT_EQ(started[0], (std::vector<std::string>{"xdg-open", quoted}));
}

TEST(UrlOpener, ARefusedOrFailedOpenIsLogged) {
  kits_test::ThreadSafeLogCapture log;
  int starts = 0;
  // Counts the call and still returns true, so the false result can only come from the refusal.
  EXPECT_FALSE(OpenUrlWith([&](const std::vector<std::string>&) { return ++starts, true; }, "file:///etc/passwd"));
  EXPECT_EQ(starts, 0);
  EXPECT_FALSE(OpenUrlWith([](const std::vector<std::string>&) { return false; }, "https://example.org"));
  auto lines = log.Lines();
  // Stops the test here if a line is missing, because the next checks index both.
  ASSERT_EQ(lines.size(), 2u);
  EXPECT_NE(lines[0].find("file:///etc/passwd"), std::string::npos) << lines[0];
  EXPECT_NE(lines[1].find("xdg-open"), std::string::npos) << lines[1];
}

TEST(UrlOpener, SpawnDetachedStartsAProgramWithoutAShell) {
  EXPECT_TRUE(SpawnDetached({"true"}));
  EXPECT_FALSE(SpawnDetached({"velkaro-no-such-program"}));
  EXPECT_FALSE(SpawnDetached({}));
}

TEST(SystemDeviceServices, ReportsWhatItWasToldAndOpensThroughItsStarter) {
  std::vector<std::string> opened;
  SystemDeviceServices device({"com.example.game", "Example"}, {}, [&](const std::vector<std::string>& argv) {
    // Element 0 is the program, element 1 the address.
    opened.push_back(argv.at(1));
    return true;
  });
  EXPECT_EQ(device.AppIdentifier(), "com.example.game");
  EXPECT_EQ(device.ProductName(), "Example");
  EXPECT_TRUE(device.IsInternetReachable());
  device.SetInternetReachable(false);
  EXPECT_FALSE(device.IsInternetReachable());
  device.SetScreen({1080, 1920, 0});
  EXPECT_EQ(device.Screen(), (ScreenMetrics{1080, 1920, 0})) << "a density of 0 is passed on as it is";

  EXPECT_TRUE(device.OpenUrl("https://example.org/store"));
  EXPECT_FALSE(device.OpenUrl("file:///etc/hosts"));
  EXPECT_EQ(opened, std::vector<std::string>{"https://example.org/store"});
}

}  // namespace
}  // namespace platform::kits
