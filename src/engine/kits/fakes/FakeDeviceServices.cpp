/*
 * Download answers from `responses` or parks the callback for Respond; both paths end in
 * PostResult, which queues the callback on the main thread's queue.
 */
#include "engine/kits/fakes/FakeDeviceServices.h"

#include "engine/base/MainThreadQueue.h"
#include "engine/kits/UrlOpener.h"

namespace platform::kits {
namespace {

void PostResult(DownloadCallback onDone, const DownloadResult& result) {
  // The lambda owns a copy of the result, since the caller's reference may end before the queue
  // runs.
  MainThread().Post([onDone = std::move(onDone), result] { onDone(result); });
}

}  // namespace

bool FakeDeviceServices::OpenUrl(const std::string& url) {
  openedUrls.push_back(url);
  return IsOpenableUrl(url);
}

void FakeDeviceServices::Download(const std::string& url, DownloadCallback onDone) {
  downloadedUrls.push_back(url);
  auto canned = responses.find(url);
  if (canned != responses.end()) {
    PostResult(std::move(onDone), canned->second);
  } else {
    downloads.push_back({url, std::move(onDone)});
  }
}

void FakeDeviceServices::Post(const std::string& url, std::string jsonBody, DownloadCallback onDone) {
  postedBodies.push_back(std::move(jsonBody));
  Download(url, std::move(onDone));
}

void FakeDeviceServices::Respond(size_t index, const DownloadResult& result) {
  // Moved out before the erase destroys it; a bad index throws here, with the list untouched.
  PendingDownload download = std::move(downloads.at(index));
  // Later entries shift down: after Respond(0), the former index 1 is 0.
  downloads.erase(downloads.begin() + static_cast<std::ptrdiff_t>(index));
  PostResult(std::move(download.onDone), result);
}

}  // namespace platform::kits
