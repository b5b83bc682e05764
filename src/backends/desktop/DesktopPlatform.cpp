#include "engine/base/Platform.h"

namespace platform {

const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kDesktop{.threads = true, .keyboardLikely = true};
  return kDesktop;
}

std::string PageOrigin() { return {}; }

}  // namespace platform
