#pragma once
// What the platform under the program is like, as its backend states it: the one place where engine
// code learns which platform it runs on, without a platform condition of its own.
#include <string>
#include <vector>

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

/// The origin ("https://host:port") of the page the program runs in, where it came from over http or
/// https; empty elsewhere (the desktop, a page opened from a file).
std::string PageOrigin();

/// Whether the page's own server keeps the boards: it marks the pages it serves with the cookie
/// "velkaro-boards=1". A plain file server does not, and the game then sends it nothing. False elsewhere.
bool PageServerKeepsBoards();

/// The answer the page had from its own server's run start while it loaded, as text (a browser cannot
/// wait for it once the program runs); taken once; empty elsewhere, later, or without an answer.
std::string PrefetchedRunTicket();

/// Shows or hides the on-screen keyboard while a text field waits for typing (a phone's browser brings
/// its keyboard up only for a focused page input, and only inside a tap: call it from the frame the tap
/// runs). Where a keyboard is always there it does nothing.
void ShowTextKeyboard(bool shown);

/// The languages the player's system asks for, most wanted first, as it names them: a locale
/// ("de_DE.UTF-8") or a browser's language tags ("pt-BR", "fr"). Empty when it names none.
std::vector<std::string> SystemLanguages();

}  // namespace platform
