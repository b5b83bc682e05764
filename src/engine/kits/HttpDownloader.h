#pragma once
// The plain web download on libcurl: http and https only (also after redirects), a bounded number
// of redirects, connect and total time limits, a low-speed cut-off and a body size limit enforced
// while receiving. A request is a GET, or a POST of a JSON body no larger than the same size limit
// (a POST follows no redirect: its body would be lost or sent where it was not meant to go).
// Downloads run on a small pool of worker threads; each result is posted to platform::MainThread()
// and reaches its callback there.
#include "engine/kits/DeviceServices.h"

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <vector>

namespace platform::kits {

struct DownloadLimits {
  long maxRedirects = 5;
  double connectSeconds = 10;          // to establish the connection
  double totalSeconds = 30;            // for the whole transfer, redirects included
  long lowSpeedBytesPerSecond = 64;    // a transfer slower than this ...
  long lowSpeedSeconds = 10;           // ... for this many seconds is cut
  std::size_t maxBytes = 1 << 20;      // largest body accepted or sent, bytes
};

/// What to ask for: a GET of `url`, or a POST of `jsonBody` to it.
struct HttpRequest {
  std::string url;
  std::optional<std::string> jsonBody;
};

class HttpDownloader {
public:
  explicit HttpDownloader(DownloadLimits limits = {}, int maxWorkers = 2);
  /// Aborts running downloads and drops queued ones; each still gets its callback with an error.
  ~HttpDownloader();
  HttpDownloader(const HttpDownloader&) = delete;
  HttpDownloader& operator=(const HttpDownloader&) = delete;

  /// Queues `request`; `onDone` runs once on the main thread. Any thread.
  void Start(HttpRequest request, DownloadCallback onDone);

  /// Runs one request on the calling thread, giving up early once `cancel` turns true.
  static DownloadResult Fetch(const HttpRequest& request, const DownloadLimits& limits,
                              const std::atomic<bool>& cancel);

private:
  struct Job {
    HttpRequest request;
    DownloadCallback onDone;
  };

  void RunWorker();

  const DownloadLimits limits_;
  const int maxWorkers_;
  std::mutex mutex_;
  std::condition_variable wake_;
  std::deque<Job> jobs_;
  std::vector<std::thread> workers_;
  int idleWorkers_ = 0;
  std::atomic<bool> stopping_ = false;
};

}  // namespace platform::kits
