#include "engine/base/Platform.h"

#include <cstdlib>

namespace platform {

const PlatformTraits& ThisPlatform() {
  static constexpr PlatformTraits kDesktop{.threads = true, .keyboardLikely = true};
  return kDesktop;
}

std::string PageOrigin() { return {}; }

std::string PrefetchedRunTicket() { return {}; }

bool PageServerKeepsBoards() { return false; }

// The desktop's text events come whenever the window has the keyboard.
void ShowTextKeyboard(bool) {}

}  // namespace platform

namespace platform {

// The locale that decides a program's messages: LC_ALL over LC_MESSAGES over LANG, the first one set.
std::vector<std::string> SystemLanguages() {
  for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
    const char* value = std::getenv(variable);
    if (!value || !*value) continue;
    const std::string locale = value;
    if (locale == "C" || locale == "POSIX" || locale.starts_with("C.")) return {};
    return {locale};
  }
  return {};
}

}  // namespace platform
