// In the browser the page itself is the opener: the address (the last argument) opens in a new tab.
#include "platform/kits/UrlOpener.h"

#include <emscripten.h>

namespace platform::kits {
namespace {

EM_JS(bool, OpenInNewTab, (const char* url), {
  if (typeof window === "undefined") return false;
  window.open(UTF8ToString(url), "_blank", "noopener");  // says nothing of a blocked pop-up under noopener
  return true;
});

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  return !argv.empty() && OpenInNewTab(argv.back().c_str());
}

}  // namespace platform::kits
