// The plain web download in the browser, on the page's fetch: http and https only, the total time
// limit, and the body size limit enforced while receiving (a longer body is aborted, not kept) and on
// a POST's JSON body before it is sent. The
// browser follows redirects itself and has no connect or low-speed limits of its own. No threads: the
// result is posted to platform::MainThread() from the fetch's own callback, like the desktop's.
#include "engine/kits/HttpDownloader.h"

#include <emscripten/fetch.h>
#include <fmt/format.h>

#include <algorithm>
#include <cctype>
#include <map>
#include <memory>

#include "engine/base/MainThreadQueue.h"

namespace platform::kits {
namespace {

struct Request {
  HttpDownloader* owner = nullptr;
  DownloadCallback onDone;
  std::size_t maxBytes = 0;
  bool tooLarge = false;
  std::string body;  // a POST's: fetch reads it from here until the request ends
};

const char* const kJsonHeaders[] = {"Content-Type", "application/json", nullptr};

// The fetches running for each downloader, so its end can abort them and still answer each once.
std::map<HttpDownloader*, std::map<emscripten_fetch_t*, std::unique_ptr<Request>>>& Running() {
  static std::map<HttpDownloader*, std::map<emscripten_fetch_t*, std::unique_ptr<Request>>> running;
  return running;
}

bool IsHttp(const std::string& url) {
  std::string scheme = url.substr(0, url.find(':'));
  std::transform(scheme.begin(), scheme.end(), scheme.begin(), [](unsigned char c) { return char(std::tolower(c)); });
  return (scheme == "http" || scheme == "https") && url.compare(scheme.size(), 3, "://") == 0;
}

void Answer(DownloadCallback onDone, DownloadResult result) {
  MainThread().Post([onDone = std::move(onDone), result = std::move(result)] { onDone(result); });
}

// Ends `fetch`: takes its request out of the running set and answers it.
void Finish(emscripten_fetch_t* fetch, DownloadResult result) {
  auto* request = static_cast<Request*>(fetch->userData);
  auto& mine = Running()[request->owner];
  auto entry = mine.find(fetch);
  std::unique_ptr<Request> owned = std::move(entry->second);
  mine.erase(entry);
  emscripten_fetch_close(fetch);
  Answer(std::move(owned->onDone), std::move(result));
}

void OnSuccess(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  DownloadResult result;
  result.httpStatus = fetch->status;
  if (fetch->numBytes > request->maxBytes) {
    result.error = fmt::format("response larger than {} bytes", request->maxBytes);
  } else {
    result.body.assign(fetch->data, std::size_t(fetch->numBytes));
    result.ok = fetch->status >= 200 && fetch->status < 300;
    if (!result.ok) result.error = fmt::format("HTTP status {}", fetch->status);
  }
  Finish(fetch, std::move(result));
}

void OnError(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  DownloadResult result;
  result.httpStatus = fetch->status;
  result.error = request->tooLarge ? fmt::format("response larger than {} bytes", request->maxBytes)
                 : fetch->status ? fmt::format("HTTP status {}", fetch->status)
                                 : std::string("no response (offline, refused, or the time limit passed)");
  Finish(fetch, std::move(result));
}

void OnProgress(emscripten_fetch_t* fetch) {
  auto* request = static_cast<Request*>(fetch->userData);
  const uint64_t announced = fetch->totalBytes;
  if (request->tooLarge || (announced <= request->maxBytes && fetch->dataOffset + fetch->numBytes <= request->maxBytes)) return;
  request->tooLarge = true;
  OnError(fetch);  // closing a fetch aborts it
}

}  // namespace

HttpDownloader::HttpDownloader(DownloadLimits limits, int maxWorkers) : limits_(limits), maxWorkers_(maxWorkers) {}

HttpDownloader::~HttpDownloader() {
  auto mine = std::move(Running()[this]);
  Running().erase(this);
  for (auto& [fetch, request] : mine) {
    emscripten_fetch_close(fetch);
    Answer(std::move(request->onDone), {.error = "download cancelled"});
  }
}

void HttpDownloader::Start(HttpRequest asked, DownloadCallback onDone) {
  const std::string& url = asked.url;
  if (!IsHttp(url)) {
    Answer(std::move(onDone), {.error = "only http and https addresses are downloaded: " + url});
    return;
  }
  if (asked.jsonBody && asked.jsonBody->size() > limits_.maxBytes) {
    Answer(std::move(onDone), {.error = fmt::format("request larger than {} bytes", limits_.maxBytes)});
    return;
  }
  auto request = std::make_unique<Request>(Request{this, std::move(onDone), limits_.maxBytes, false, {}});
  emscripten_fetch_attr_t attributes;
  emscripten_fetch_attr_init(&attributes);
  std::strcpy(attributes.requestMethod, asked.jsonBody ? "POST" : "GET");
  if (asked.jsonBody) {
    request->body = std::move(*asked.jsonBody);
    attributes.requestData = request->body.data();
    attributes.requestDataSize = request->body.size();
    attributes.requestHeaders = kJsonHeaders;
  }
  attributes.attributes = EMSCRIPTEN_FETCH_LOAD_TO_MEMORY;
  attributes.timeoutMSecs = unsigned(limits_.totalSeconds * 1000);
  attributes.onsuccess = OnSuccess;
  attributes.onerror = OnError;
  attributes.onprogress = OnProgress;
  attributes.userData = request.get();
  emscripten_fetch_t* fetch = emscripten_fetch(&attributes, url.c_str());
  Running()[this].emplace(fetch, std::move(request));
}

}  // namespace platform::kits
