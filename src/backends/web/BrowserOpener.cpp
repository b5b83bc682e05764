// In the browser the page itself is the opener: the address (the last argument) opens in a new tab.
// Browsers open a tab only within the player's gesture. A release steps the game's frame inside its own
// event (see Window::SetGestureHook), so a button that opens at once is inside it; an address asked
// for later (a button that waits for its click sound) opens while the browser still counts the tap as
// recent, or else waits for the next release and opens inside that event.
#include "engine/kits/UrlOpener.h"

#include <emscripten.h>

namespace platform::kits {
namespace {

EM_JS(bool, OpenInNewTab, (const char* url), {
  if (typeof window === "undefined") return false;
  if (!Module["velkaroLinks"]) {
    const waiting = [];
    const openWaiting = () => {
      while (waiting.length) window.open(waiting.shift(), "_blank", "noopener");
    };
    // After the game's own listeners, which run the frame that may ask for an address.
    for (const release of ["touchend", "mouseup", "keyup"]) window.addEventListener(release, openWaiting);
    Module["velkaroLinks"] = {waiting, openWaiting};
  }
  const links = Module["velkaroLinks"];
  links.waiting.push(UTF8ToString(url));
  const activation = navigator.userActivation;
  if (!activation || activation.isActive) links.openWaiting();
  return true;
});

}  // namespace

bool SpawnDetached(const std::vector<std::string>& argv) {
  return !argv.empty() && OpenInNewTab(argv.back().c_str());
}

}  // namespace platform::kits
