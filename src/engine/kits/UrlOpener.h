#pragma once
// Hands addresses to the desktop's opener ("xdg-open URL"), started with an argument vector and
// never through a shell, and only for the schemes the game opens: http, https and mailto.
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace platform::kits {

/// Starts the program `argv[0]` (looked up on PATH) with the arguments `argv`; true when it started.
using ProcessStarter = std::function<bool(const std::vector<std::string>& argv)>;

/// True for "http://host..." and "https://host..." (scheme in any case) and "mailto:recipient...";
/// false for any other scheme and for addresses with spaces or control characters.
bool IsOpenableUrl(std::string_view url);

/// Starts `argv` as a detached child with posix_spawnp (no shell) and reaps it in the background. In the
/// browser, opens the address (the last argument) in a new tab instead.
bool SpawnDetached(const std::vector<std::string>& argv);

/// Starts `xdg-open url` through `start` when the address is openable; logs and returns false otherwise.
bool OpenUrlWith(const ProcessStarter& start, const std::string& url);

}  // namespace platform::kits
