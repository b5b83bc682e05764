#include "engine/base/Platform.h"

namespace platform {

// No threads without the page's cross-origin isolation, which the game does not ask for; a browser
// is as likely a phone as a desktop until a key is pressed; a page without its canvas has nothing to show.
const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kBrowser{.threads = false, .keyboardLikely = false, .windowRequired = true};
  return kBrowser;
}

}  // namespace platform
