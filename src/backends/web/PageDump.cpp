/*
 * Lets page scripts read the current screen as an object: the installed Module function calls the
 * exported velkaro_screen_dump, which builds a fresh line on each call, and parses it as JSON.
 */
#include "tools/script/ScreenDump.h"

#include <emscripten.h>

#include <optional>
#include <string>

namespace platform::script {
namespace {

struct PageDump {
  Engine* engine = nullptr;
  DumpSources sources;
  std::string line;  // kept until the page has read it
};

PageDump& Current() {
  static PageDump dump;
  return dump;
}

}  // namespace

// Only the engine's address is kept, so the engine must outlive the page's calls.
void ShowDumpToPage(Engine& engine, DumpSources sources) {
  Current() = PageDump{&engine, std::move(sources), {}};
  EM_ASM({
    Module["velkaroScreen"] = () => {
      const line = Module["_velkaro_screen_dump"]();
      return line ? JSON.parse(UTF8ToString(line)) : null;
    };
  });
}

}  // namespace platform::script

extern "C" EMSCRIPTEN_KEEPALIVE const char* velkaro_screen_dump() {
  platform::script::PageDump& dump = platform::script::Current();
  if (!dump.engine) return nullptr;
  dump.line = platform::script::DumpLine(*dump.engine, dump.sources);
  return dump.line.c_str();
}
