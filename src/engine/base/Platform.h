#pragma once
// What the platform under the program is like, as its backend states it: the one place where engine
// code learns which platform it runs on, without a platform condition of its own.
#include <string>

namespace platform {

struct PlatformTraits {
  bool threads = true;         ///< the program may start threads of its own (the browser gives it none)
  bool keyboardLikely = true;  ///< a keyboard is there from the start (a desktop; a browser may be a phone)
};

/// The traits of the platform this program was built for.
const PlatformTraits& ThisPlatform();

/// The origin ("https://host:port") of the page the program runs in, where it came from over http or
/// https; empty elsewhere (the desktop, a page opened from a file).
std::string PageOrigin();

}  // namespace platform
