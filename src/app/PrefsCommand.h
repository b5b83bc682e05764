#pragma once
// The program's "prefs" command: looks at and edits the preference store in a data folder from the shell.
#include <filesystem>
#include <ostream>
#include <string>
#include <vector>

namespace platform {

/// Runs `args` (the words after "prefs": `list`, `get KEY`, `set KEY VALUE` or `clear`) on the store
/// `<dataDir>/prefs.sqlite`. `list` prints one `"key" = "value"` line per key (a quote, a backslash, a
/// control character or a byte that is no UTF-8 inside them escaped), `get` prints the value so escaped,
/// `set` stores VALUE as an int if it is an integer, else as a float if it is a number, else as text. Returns
/// 0 on success, 1 for a missing key or a store that cannot be written, 2 with usage text on `err` for
/// a malformed command.
int RunPrefsCommand(const std::vector<std::string>& args, const std::filesystem::path& dataDir, std::ostream& out,
                    std::ostream& err);

}  // namespace platform
