#pragma once
// What the platform under the program is like, as its backend states it: the one place where engine
// code learns which platform it runs on, without a platform condition of its own.
namespace platform {

struct PlatformTraits {
  bool threads = true;         ///< the program may start threads of its own (the browser gives it none)
  bool keyboardLikely = true;  ///< a keyboard is there from the start (a desktop; a browser may be a phone)
  /// Without its window the game stops rather than play on headless: nobody would see it (a page shows
  /// its own failure screen instead).
  bool windowRequired = false;
};

/// The traits of the platform this program was built for.
const PlatformTraits& ThisPlatform();

}  // namespace platform
