/*
 * Fetches over HTTP on a small pool of worker threads and delivers each result through the main
 * thread's queue. Start queues a job and adds a thread or wakes one; RunWorker takes jobs in order
 * and runs Fetch, which performs one blocking libcurl transfer. The mutex guards the job queue and
 * the idle count, while the stopping flag both ends the workers and cancels transfers in progress.
 * Jobs still queued at destruction get a cancelled result.
 */
#include "engine/kits/HttpDownloader.h"

#include "engine/base/MainThreadQueue.h"

#include <curl/curl.h>
#include <fmt/format.h>

#include <memory>

namespace platform::kits {
namespace {

constexpr const char* kCancelled = "download cancelled";

// What Fetch shares with the libcurl callbacks through their user pointer. It lives on Fetch's
// stack and the callbacks run inside curl_easy_perform, so it needs no lock; the cancel flag is
// atomic because another thread sets it.
struct Transfer {
  std::string body;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  const std::atomic<bool>* cancel = nullptr;
};

// libcurl's own size option only refuses a size announced in advance; this also stops a body that
// arrives without a length or longer than announced.
size_t OnBody(char* data, size_t size, size_t count, void* user) {
  auto* transfer = static_cast<Transfer*>(user);
  size_t bytes = size * count;
  // With a limit of 100 and 90 bytes held, a chunk of 20 is refused whole and the body stays at
  // 90; a chunk of 10 still fits. Returning a count other than the one offered makes libcurl abort
  // with a write error, so tooLarge keeps the real reason for Describe.
  if (transfer->body.size() + bytes > transfer->maxBytes) {
    transfer->tooLarge = true;
    return 0;
  }
  transfer->body.append(data, bytes);
  return bytes;
}

int OnProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
  // A nonzero return aborts the transfer. libcurl calls this while no data moves as well, so a
  // stalled download can also be cancelled.
  return static_cast<Transfer*>(user)->cancel->load() ? 1 : 0;
}

void InitCurlOnce() {
  // The initialisation of a function's static runs once even when several threads arrive together,
  // and later calls skip it.
  static const CURLcode initialized = curl_global_init(CURL_GLOBAL_DEFAULT);
  (void)initialized;
}

// 2.5 becomes 2500. Anything under a millisecond becomes 0, which libcurl reads as its default
// timeout setting and not as an immediate timeout.
long Milliseconds(double seconds) { return static_cast<long>(seconds * 1000); }

std::string Describe(CURLcode code, const Transfer& transfer, const char* detail, const DownloadLimits& limits) {
  // The size test comes first: a body stopped by OnBody arrives here as a plain write error, whose
  // text would hide the cause.
  if (transfer.tooLarge || code == CURLE_FILESIZE_EXCEEDED) {
    return fmt::format("response larger than {} bytes", limits.maxBytes);
  }
  if (code == CURLE_ABORTED_BY_CALLBACK) return kCancelled;
  return detail[0] != '\0' ? std::string(detail) : std::string(curl_easy_strerror(code));
}

// A POST sends its JSON body as it stands (libcurl copies nothing; the request outlives the transfer)
// and follows no redirect.
void ConfigurePost(CURL* curl, const std::string& body, curl_slist* headers) {
  // Must run after Configure, whose redirect setting it overrides. The explicit size lets a body
  // contain zero bytes, and the header list has to last until the transfer ends because libcurl
  // keeps just the pointer.
  curl_easy_setopt(curl, CURLOPT_POST, 1L);
  curl_easy_setopt(curl, CURLOPT_POSTFIELDS, body.data());
  curl_easy_setopt(curl, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(body.size()));
  curl_easy_setopt(curl, CURLOPT_HTTPHEADER, headers);
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 0L);
}

void Configure(CURL* curl, const std::string& url, const DownloadLimits& limits, Transfer& transfer, char* errors) {
  curl_easy_setopt(curl, CURLOPT_URL, url.c_str());
  curl_easy_setopt(curl, CURLOPT_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
  curl_easy_setopt(curl, CURLOPT_FOLLOWLOCATION, 1L);
  curl_easy_setopt(curl, CURLOPT_MAXREDIRS, limits.maxRedirects);
  curl_easy_setopt(curl, CURLOPT_CONNECTTIMEOUT_MS, Milliseconds(limits.connectSeconds));
  curl_easy_setopt(curl, CURLOPT_TIMEOUT_MS, Milliseconds(limits.totalSeconds));
  // Gives up on a transfer that stays below this speed for lowSpeedSeconds, well before the total
  // timeout if that is long.
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_LIMIT, limits.lowSpeedBytesPerSecond);
  curl_easy_setopt(curl, CURLOPT_LOW_SPEED_TIME, limits.lowSpeedSeconds);
  curl_easy_setopt(curl, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(limits.maxBytes));
  // Keeps libcurl from using signals for its timeouts, which would not work with transfers on
  // several threads.
  curl_easy_setopt(curl, CURLOPT_NOSIGNAL, 1L);
  // Every encoding the library decodes (gzip, deflate), so a compressed body arrives as its text; the
  // size limit counts the decoded bytes.
  curl_easy_setopt(curl, CURLOPT_ACCEPT_ENCODING, "");
  curl_easy_setopt(curl, CURLOPT_USERAGENT, "VelkaroChase/0.1");
  curl_easy_setopt(curl, CURLOPT_WRITEFUNCTION, OnBody);
  curl_easy_setopt(curl, CURLOPT_WRITEDATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_NOPROGRESS, 0L);
  curl_easy_setopt(curl, CURLOPT_XFERINFOFUNCTION, OnProgress);
  curl_easy_setopt(curl, CURLOPT_XFERINFODATA, &transfer);
  curl_easy_setopt(curl, CURLOPT_ERRORBUFFER, errors);
}

}  // namespace

// At least one worker is allowed, or queued jobs would wait forever. No thread starts until the
// first job arrives.
HttpDownloader::HttpDownloader(DownloadLimits limits, int maxWorkers)
    : limits_(limits), maxWorkers_(maxWorkers < 1 ? 1 : maxWorkers) {
  InitCurlOnce();
}

HttpDownloader::~HttpDownloader() {
  {
    std::lock_guard lock(mutex_);
    // Set under the mutex so that a worker between testing its condition and falling asleep cannot
    // miss the wake-up. Running transfers watch the same flag, so the joins need not wait for
    // their timeouts.
    stopping_ = true;
  }
  wake_.notify_all();
  for (std::thread& worker : workers_) worker.join();
  for (Job& job : jobs_) {
    MainThread().Post([onDone = std::move(job.onDone)] { onDone(DownloadResult{false, 0, {}, kCancelled}); });
  }
}

void HttpDownloader::Start(HttpRequest request, DownloadCallback onDone) {
  std::lock_guard lock(mutex_);
  jobs_.push_back({std::move(request), std::move(onDone)});
  // When the pool is full and busy, the notification reaches nobody, but a worker tests the queue
  // again before it sleeps, so the job is still picked up.
  if (idleWorkers_ == 0 && static_cast<int>(workers_.size()) < maxWorkers_) {
    workers_.emplace_back([this] { RunWorker(); });
  } else {
    wake_.notify_one();
  }
}

void HttpDownloader::RunWorker() {
  std::unique_lock lock(mutex_);
  while (true) {
    ++idleWorkers_;
    wake_.wait(lock, [this] { return stopping_ || !jobs_.empty(); });
    --idleWorkers_;
    if (stopping_) return;
    Job job = std::move(jobs_.front());
    jobs_.pop_front();
    // The transfer runs unlocked so that Start, the other workers and the destructor can take the
    // mutex meanwhile.
    lock.unlock();
    DownloadResult result = Fetch(job.request, limits_, stopping_);
    MainThread().Post([onDone = std::move(job.onDone), result = std::move(result)] { onDone(result); });
    lock.lock();
  }
}

DownloadResult HttpDownloader::Fetch(const HttpRequest& request, const DownloadLimits& limits,
                                     const std::atomic<bool>& cancel) {
  InitCurlOnce();
  DownloadResult result;
  if (request.jsonBody && request.jsonBody->size() > limits.maxBytes) {
    result.error = fmt::format("request larger than {} bytes", limits.maxBytes);
    return result;
  }
  std::unique_ptr<CURL, decltype(&curl_easy_cleanup)> curl(curl_easy_init(), curl_easy_cleanup);
  if (!curl) {
    result.error = "could not start a download (libcurl)";
    return result;
  }
  Transfer transfer;
  transfer.maxBytes = limits.maxBytes;
  transfer.cancel = &cancel;
  char errors[CURL_ERROR_SIZE] = {};
  Configure(curl.get(), request.url, limits, transfer, errors);
  std::unique_ptr<curl_slist, decltype(&curl_slist_free_all)> headers(nullptr, curl_slist_free_all);
  if (request.jsonBody) {
    headers.reset(curl_slist_append(nullptr, "Content-Type: application/json"));
    ConfigurePost(curl.get(), *request.jsonBody, headers.get());
  }
  CURLcode code = curl_easy_perform(curl.get());
  curl_easy_getinfo(curl.get(), CURLINFO_RESPONSE_CODE, &result.httpStatus);
  // The body is handed over on failure too: it may hold a server's error text or the part received
  // before an abort.
  result.body = std::move(transfer.body);
  if (code != CURLE_OK) {
    result.error = Describe(code, transfer, errors, limits);
  } else if (result.httpStatus < 200 || result.httpStatus > 299) {
    result.error = fmt::format("HTTP status {}", result.httpStatus);
  } else {
    result.ok = true;
  }
  return result;
}

}  // namespace platform::kits
