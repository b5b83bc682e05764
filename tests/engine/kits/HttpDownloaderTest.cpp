/*
 * Runs the downloader against a real HTTP server on the loopback address, whose routes each play
 * one behaviour: a plain answer, an oversized one, a slow or silent one, a redirect. Most tests
 * call the blocking Fetch through Get or Post and check status, body and error text. The last two
 * go through SystemDeviceServices and HttpDownloader::Start, where results wait in the main-thread
 * queue until the test drains it. The limits are small so that each can be reached quickly, and a
 * test may change them before its first request.
 */
#include "engine/kits/HttpDownloader.h"

#include "LoopbackHttpServer.h"
#include "engine/base/MainThreadQueue.h"
#include "engine/kits/SystemDeviceServices.h"

#include <gtest/gtest.h>

namespace platform::kits {
namespace {

using kits_test::LoopbackHttpServer;
using namespace std::chrono_literals;

// Without a Content-Length the body ends when the connection closes, so the size limit can be
// applied only to the bytes as they arrive.
const std::string kHeadersWithoutLength = "HTTP/1.1 200 OK\r\nConnection: close\r\n\r\n";

class DownloadTest : public ::testing::Test {
protected:
  DownloadTest() {
    limits.maxBytes = 1000;
    limits.maxRedirects = 3;
    limits.totalSeconds = 20;
    limits.lowSpeedBytesPerSecond = 100;
    limits.lowSpeedSeconds = 1;
    server.Route("/ok", [](auto& c) { c.Send(LoopbackHttpServer::Response("200 OK", "hello")); });
    server.Route("/missing", [](auto& c) { c.Send(LoopbackHttpServer::Response("404 Not Found", "nope")); });
    server.Route("/declared-large", [](auto& c) {
      c.Send(LoopbackHttpServer::Response("200 OK", std::string(2000, 'x')));
    });
    server.Route("/undeclared-large", [](auto& c) { c.Send(kHeadersWithoutLength + std::string(2000, 'x')); });
    server.Route("/undeclared-at-limit", [](auto& c) { c.Send(kHeadersWithoutLength + std::string(1000, 'x')); });
    // One byte a second is far below the low-speed limit of 100, and the 60 declared bytes would
    // take about a minute. The loop ends early once Send or Wait returns false.
    server.Route("/drip", [](auto& c) {
      if (!c.Send("HTTP/1.1 200 OK\r\nContent-Length: 60\r\nConnection: close\r\n\r\n")) return;
      for (int i = 0; i < 60 && c.Send("x") && c.Wait(1000ms); ++i) {
      }
    });
    // Promises 60 bytes and sends none, keeping the connection open for up to a minute.
    server.Route("/silent", [](auto& c) {
      if (c.Send("HTTP/1.1 200 OK\r\nContent-Length: 60\r\nConnection: close\r\n\r\n")) c.Wait(60s);
    });
    server.Route("/to-file", [](auto& c) {
      c.Send(LoopbackHttpServer::Response("302 Found", "", "Location: file:///etc/hostname\r\n"));
    });
    server.Route("/to-http", [this](auto& c) {
      c.Send(LoopbackHttpServer::Response("302 Found", "", "Location: " + server.Url("/ok") + "\r\n"));
    });
    // Answers with the method, a bar and the request body, as in "POST|{}". The method is the text
    // before the first space; the body starts 4 characters after the blank line is found, past its
    // "\r\n\r\n".
    server.Route("/echo", [](auto& c) {
      const std::string& request = c.request();
      typedHeaders = request.find("Content-Type: application/json") != std::string::npos;
      c.Send(LoopbackHttpServer::Response("200 OK", request.substr(0, request.find(' ')) + "|" +
                                                         request.substr(request.find("\r\n\r\n") + 4)));
    });
    server.Route("/refuse", [](auto& c) {
      c.Send(LoopbackHttpServer::Response("429 Too Many Requests", R"({"accepted": false})"));
    });
    // Redirects to itself without end, so the count of hits shows where the downloader gives up.
    server.Route("/loop", [this](auto& c) {
      ++loopHits;
      c.Send(LoopbackHttpServer::Response("302 Found", "", "Location: /loop\r\n"));
    });
  }

  DownloadResult Get(const std::string& path) const {
    // Despite its name, the flag is false while these fetches run to completion, so false does not
    // stop a transfer.
    std::atomic<bool> keepGoing = false;
    return HttpDownloader::Fetch({server.Url(path), std::nullopt}, limits, keepGoing);
  }

  DownloadResult Post(const std::string& path, const std::string& body) const {
    std::atomic<bool> keepGoing = false;
    return HttpDownloader::Fetch({server.Url(path), body}, limits, keepGoing);
  }

  DownloadLimits limits;
  std::atomic<int> loopHits = 0;
  // Static because the "/echo" handler captures nothing. It keeps its value from one test to the
  // next within the process.
  static inline std::atomic<bool> typedHeaders = false;
  // Declared last and so destroyed first, while the counter that its "/loop" handler uses still
  // exists.
  LoopbackHttpServer server;
};

// Drains the main-thread queue, as the engine does each frame, until `done` or a generous deadline.
void DrainUntil(const std::function<bool()>& done) {
  auto deadline = std::chrono::steady_clock::now() + 30s;
  while (!done() && std::chrono::steady_clock::now() < deadline) {
    MainThread().Drain();
    std::this_thread::sleep_for(5ms);
  }
}

TEST_F(DownloadTest, AnOkResponseDeliversItsBody) {
  DownloadResult r = Get("/ok");
  EXPECT_TRUE(r.ok) << r.error;
  EXPECT_EQ(r.httpStatus, 200);
  EXPECT_EQ(r.body, "hello");
  EXPECT_EQ(r.error, "");
}

TEST_F(DownloadTest, AnErrorStatusIsNotOkButKeepsStatusAndBody) {
  DownloadResult r = Get("/missing");
  EXPECT_FALSE(r.ok);
  EXPECT_EQ(r.httpStatus, 404);
  EXPECT_EQ(r.body, "nope");
  EXPECT_EQ(r.error, "HTTP status 404");
}

TEST_F(DownloadTest, TheSizeLimitHoldsWithAndWithoutADeclaredLength) {
  for (const char* path : {"/declared-large", "/undeclared-large"}) {
    DownloadResult r = Get(path);
    EXPECT_FALSE(r.ok) << path;
    EXPECT_EQ(r.error, "response larger than 1000 bytes") << path;
    EXPECT_LE(r.body.size(), 1000u) << path;
  }
  // The limit itself is allowed: 1000 bytes pass where 2000 failed.
  DownloadResult atLimit = Get("/undeclared-at-limit");
  EXPECT_TRUE(atLimit.ok) << atLimit.error;
  EXPECT_EQ(atLimit.body.size(), 1000u);
}

TEST_F(DownloadTest, ADripIsCutByTheLowSpeedLimitLongBeforeTheTotalLimit) {
  auto start = std::chrono::steady_clock::now();
  DownloadResult r = Get("/drip");
  EXPECT_FALSE(r.ok);
  EXPECT_FALSE(r.error.empty());
  EXPECT_LT(r.body.size(), 60u);
  // 15 s lies between the 1 s low-speed window and the 20 s total limit, so passing means the
  // low-speed limit did the cutting.
  EXPECT_LT(std::chrono::steady_clock::now() - start, 15s) << "the total limit of 20 s did not end it";
}

TEST_F(DownloadTest, ASilentServerIsCutByTheTotalLimit) {
  limits.lowSpeedSeconds = 0;  // off: only the total limit is left
  limits.totalSeconds = 1;
  DownloadResult r = Get("/silent");
  EXPECT_FALSE(r.ok);
  EXPECT_NE(r.error.find("timed out"), std::string::npos) << r.error;
  EXPECT_TRUE(r.body.empty());
}

TEST_F(DownloadTest, RedirectsAreFollowedToHttpOnlyAndAtMostTheLimit) {
  DownloadResult followed = Get("/to-http");
  EXPECT_TRUE(followed.ok) << followed.error;
  EXPECT_EQ(followed.httpStatus, 200);
  EXPECT_EQ(followed.body, "hello");

  DownloadResult toFile = Get("/to-file");
  EXPECT_FALSE(toFile.ok);
  EXPECT_NE(toFile.error.find("file"), std::string::npos) << toFile.error;

  DownloadResult loop = Get("/loop");
  EXPECT_FALSE(loop.ok);
  EXPECT_EQ(loopHits, 1 + 3) << "the first request and three redirects";
}

TEST_F(DownloadTest, APostSendsItsJsonBodyWholeAndKeepsTheAnswerOfAnErrorStatus) {
  const std::string body = R"({"name": "Ana \u00e9", "replay": ")" + std::string(900, 'r') + "\"}";
  DownloadResult sent = Post("/echo", body);
  EXPECT_TRUE(sent.ok) << sent.error;
  EXPECT_EQ(sent.body, "POST|" + body);
  EXPECT_TRUE(typedHeaders);

  DownloadResult refused = Post("/refuse", "{}");
  EXPECT_FALSE(refused.ok);
  EXPECT_EQ(refused.httpStatus, 429);
  EXPECT_EQ(refused.body, R"({"accepted": false})") << "a refusal's reason is in its body";
}

TEST_F(DownloadTest, APostLargerThanTheLimitIsNotSentAndFollowsNoRedirect) {
  // One byte over the limit, which holds for what is sent as well as for what is received.
  DownloadResult large = Post("/echo", std::string(1001, ' '));
  EXPECT_FALSE(large.ok);
  EXPECT_EQ(large.httpStatus, 0) << "nothing was sent";
  EXPECT_EQ(large.error, "request larger than 1000 bytes");

  DownloadResult moved = Post("/to-http", "{}");
  EXPECT_FALSE(moved.ok);
  EXPECT_EQ(moved.httpStatus, 302) << "the body is not carried to another address";
}

TEST_F(DownloadTest, OtherSchemesAreRefusedBeforeAnythingIsFetched) {
  std::atomic<bool> keepGoing = false;
  for (const char* url : {"file:///etc/hostname", "ftp://127.0.0.1/x", "gopher://127.0.0.1/", "not a url"}) {
    // Fetch is called directly because Get would put the server's address in front of the path.
    DownloadResult r = HttpDownloader::Fetch({url, std::nullopt}, limits, keepGoing);
    EXPECT_FALSE(r.ok) << url;
    EXPECT_TRUE(r.body.empty()) << url;
    EXPECT_FALSE(r.error.empty()) << url;
  }
}

TEST_F(DownloadTest, ResultsReachTheirCallbacksOnTheMainThreadAndDoNotWaitForEachOther) {
  SystemDeviceServices device({}, limits, [](const std::vector<std::string>&) { return true; });
  std::vector<std::string> order;  // touched only on the main thread
  std::thread::id callbackThread;
  // The slow download is started first, so if the others had to wait for it, "drip" would lead the
  // list below.
  device.Download(server.Url("/drip"), [&](const DownloadResult&) { order.push_back("drip"); });
  device.Download(server.Url("/ok"), [&](const DownloadResult& r) {
    callbackThread = std::this_thread::get_id();
    order.push_back(r.body);
  });
  device.Post(server.Url("/echo"), "{}", [&](const DownloadResult& r) { order.push_back(r.body); });
  // Gives the quick downloads time to finish, so an empty list means their callbacks are waiting
  // for a drain, not that the answers are late.
  std::this_thread::sleep_for(100ms);
  EXPECT_TRUE(order.empty()) << "nothing runs before the main thread drains the queue";
  DrainUntil([&] { return order.size() == 3; });
  EXPECT_EQ(order, (std::vector<std::string>{"hello", "POST|{}", "drip"}));
  EXPECT_EQ(callbackThread, std::this_thread::get_id());
}

TEST_F(DownloadTest, DestroyingTheDownloaderCancelsWhatIsRunningAndQueued) {
  // With the low-speed limit off and a minute in total, "/silent" cannot end by itself in the time
  // this test takes.
  limits.lowSpeedSeconds = 0;
  limits.totalSeconds = 60;
  // Lives outside the block because the callbacks write to it after the downloader is gone.
  std::vector<std::string> errors;
  {
    // With 1 as the second argument, "/ok" stays queued behind "/silent" and is cancelled without
    // having run.
    HttpDownloader downloader(limits, 1);
    downloader.Start({server.Url("/silent"), std::nullopt}, [&](const DownloadResult& r) { errors.push_back(r.error); });
    downloader.Start({server.Url("/ok"), std::nullopt}, [&](const DownloadResult& r) { errors.push_back(r.error); });
    // Lets the first download start, so that one is running and one is queued when the block ends.
    std::this_thread::sleep_for(200ms);
  }
  // Cancelled downloads still report, and their callbacks run here rather than in the destructor.
  MainThread().Drain();
  EXPECT_EQ(errors, (std::vector<std::string>{"download cancelled", "download cancelled"}));
}

}  // namespace
}  // namespace platform::kits
