#include "engine/base/Platform.h"

#include <emscripten.h>


namespace platform {
namespace {

// Writes the page's origin into `buffer` (empty for a page not served over http(s)); returns its length
// in bytes, which may be more than was written.
EM_JS(int, ReadPageOrigin, (char* buffer, int size), {
  const served = typeof location !== "undefined" && (location.protocol === "http:" || location.protocol === "https:");
  const origin = served ? location.origin : "";
  stringToUTF8(origin, buffer, size);
  return lengthBytesUTF8(origin);
});

}  // namespace

// No threads without the page's cross-origin isolation, which the game does not ask for; a browser
// is as likely a phone as a desktop until a key is pressed.
const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kBrowser{.threads = false, .keyboardLikely = false};
  return kBrowser;
}

std::string PageOrigin() {
  char origin[512];
  const int length = ReadPageOrigin(origin, sizeof origin);
  return length > 0 && length < int(sizeof origin) ? std::string(origin, size_t(length)) : std::string();
}

}  // namespace platform
