// The consent dialog's policy download against a server that hangs or sends far too much: frames go on
// while it waits, the time and size limits end it, and the dialog shows its built-in text and buttons.
#include "FaultsTest.h"

#include "engine/kits/LoopbackHttpServer.h"

#include "engine/kits/SystemDeviceServices.h"
#include "engine/kits/fakes/FakeKits.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiText.h"
#include "game/services/Consent.h"
#include "support/EngineTest.h"

#include <algorithm>
#include <chrono>
#include <functional>
#include <thread>

namespace {

using kits_test::LoopbackHttpServer;
using namespace std::chrono_literals;

constexpr const char* kBuiltInPolicyStart = "To make this game more fun to you we track how to play it.";

struct Server {
  const char* name;
  std::function<void(LoopbackHttpServer::Connection&)> answer;
  bool hangs;          // nothing ends the download before the time limit
  const char* reason;  // part of the logged reason
  friend void PrintTo(const Server& server, std::ostream* out) { *out << server.name; }
};

const Server kServers[] = {
    {"NeverAnswers", [](auto& c) { c.Wait(60s); }, true, "timed out"},
    {"StopsAfterTheHeaders",
     [](auto& c) {
       if (c.Send("HTTP/1.1 200 OK\r\nContent-Length: 5000\r\nConnection: close\r\n\r\nTo make")) c.Wait(60s);
     },
     true, "timed out"},
    {"SendsEightMegabytes", [](auto& c) { c.Send(LoopbackHttpServer::Response("200 OK", std::string(8 << 20, 'x'))); },
     false, "larger than"},
};

platform::kits::DownloadLimits TightLimits() {
  platform::kits::DownloadLimits limits;
  limits.connectSeconds = 1;
  limits.totalSeconds = 1;
  return limits;
}

// The privacy options over a device whose downloads reach the loopback server.
class PolicyDialogTest : public velkaro_test::EngineTest {
protected:
  PolicyDialogTest() : EngineTest(VELKARO_TEST_FIXTURES), device_({}, TightLimits()) {
    faults_test::RegisterTypes();
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    platform::kits::KitSet kits = fakes_.Pointers();
    kits.device = &device_;
    platform::kits::InstallKits(kits);
  }

  platform::SceneObject& Dialog() { return *world().FindPath("PrivacyOptions"); }
  bool ButtonsShown() {
    return Dialog().FindChild("Accept")->activeSelf() && Dialog().FindChild("Decline")->activeSelf() &&
           Dialog().FindChild("Policy")->activeSelf();
  }
  std::string Body() { return Dialog().FindChild("Body")->Get<platform::ui::UiText>()->text; }
  // Loads the dialog and starts its download of what `answer` serves.
  void Download(std::function<void(LoopbackHttpServer::Connection&)> answer) {
    server_.Route("/policy.txt", std::move(answer));
    ASSERT_TRUE(engine().scenes().LoadNow("PrivacyOptions"));
    Frames(1);
    Consent& consent = *Dialog().Get<Consent>();
    consent.privacyTextLink = server_.Url("/policy.txt");
    consent.getTextFromWeb();
  }
  // Frames at a real pace until the download has ended; false when it never did.
  bool FramesUntilShown() {
    auto deadline = std::chrono::steady_clock::now() + 20s;
    while (!ButtonsShown() && std::chrono::steady_clock::now() < deadline) {
      Frames(1);
      std::this_thread::sleep_for(5ms);
    }
    return ButtonsShown();
  }

  LoopbackHttpServer server_;  // outlives the downloads of the device services
  platform::kits::FakeKits fakes_;
  platform::kits::SystemDeviceServices device_;
};

class PolicyDownloadTest : public PolicyDialogTest, public ::testing::WithParamInterface<Server> {};

TEST_P(PolicyDownloadTest, FramesGoOnAndTheDialogFallsBackToItsOwnText) {
  Download(GetParam().answer);
  if (GetParam().hangs) {
    Frames(30);
    EXPECT_FALSE(ButtonsShown()) << "thirty frames ran while the server held the download";
  }
  ASSERT_TRUE(FramesUntilShown()) << "the download never ended";
  EXPECT_TRUE(Body().starts_with(kBuiltInPolicyStart)) << Body().substr(0, 200);
  EXPECT_EQ(log_.Count("There was"), 1) << "the failed download is logged once";
  auto failure = std::find_if(log_.lines.begin(), log_.lines.end(), [](const std::string& line) {
    return line.starts_with("There was: ");
  });
  ASSERT_NE(failure, log_.lines.end());
  EXPECT_NE(failure->find(GetParam().reason), std::string::npos) << *failure;
}

INSTANTIATE_TEST_SUITE_P(Servers, PolicyDownloadTest, ::testing::ValuesIn(kServers),
                         [](const auto& info) { return std::string(info.param.name); });

// "Our policy: we keep nothing." as gzip makes it.
const std::string kGzipPolicy(
    "\x1f\x8b\x08\x00\x00\x00\x00\x00\x02\x03\xf3\x2f\x2d\x52\x28\xc8\xcf\xc9\x4c\xae\xb4\x52\x28\x4f\x55\xc8"
    "\x4e\x4d\x2d\x50\xc8\xcb\x2f\xc9\xc8\xcc\x4b\xd7\x03\x00\x79\x9d\x2d\xcf\x1c\x00\x00\x00",
    48);

struct Answer {
  const char* name;
  std::string response;
  const char* shownStart;  // the start of the text the dialog shows
  const char* logged;      // part of the line that says why the body was not shown; "" for none
  friend void PrintTo(const Answer& answer, std::ostream* out) { *out << answer.name; }
};

class PolicyBodyTest : public PolicyDialogTest, public ::testing::WithParamInterface<Answer> {};

TEST_P(PolicyBodyTest, AnAnswerThatIsNoPolicyShowsTheBuiltInText) {
  const std::string response = GetParam().response;
  Download([response](auto& c) { c.Send(response); });
  ASSERT_TRUE(FramesUntilShown()) << "the download never ended";
  EXPECT_TRUE(Body().starts_with(GetParam().shownStart)) << Body().substr(0, 200);
  const std::string logged = GetParam().logged;
  EXPECT_EQ(log_.Count("The downloaded policy is not shown: " + logged), logged.empty() ? 0 : 1);
  EXPECT_EQ(log_.Count("There was"), 0) << "the download itself worked";
}

INSTANTIATE_TEST_SUITE_P(
    Answers, PolicyBodyTest,
    ::testing::Values(
        Answer{"EmptyBody", LoopbackHttpServer::Response("200 OK", ""), kBuiltInPolicyStart, "it is empty"},
        Answer{"OnlyBlanks", LoopbackHttpServer::Response("200 OK", " \r\n\t\n"), kBuiltInPolicyStart, "it is empty"},
        Answer{"UndeclaredGzip", LoopbackHttpServer::Response("200 OK", kGzipPolicy), kBuiltInPolicyStart,
               "it is compressed"},
        Answer{"DeclaredGzip", LoopbackHttpServer::Response("200 OK", kGzipPolicy, "Content-Encoding: gzip\r\n"),
               "Our policy: we keep nothing.", ""}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
