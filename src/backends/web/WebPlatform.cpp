#include "engine/base/Platform.h"

namespace platform {

// No threads without the page's cross-origin isolation, which the game does not ask for; a browser
// is as likely a phone as a desktop until a key is pressed.
const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kBrowser{.threads = false, .keyboardLikely = false};
  return kBrowser;
}

}  // namespace platform
