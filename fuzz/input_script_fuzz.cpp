// Input scripts from arbitrary text. A script that parses must hold only commands the player can
// run; it is then played, its frames packed close together, on an engine with a button and a drag
// area at paths a script may name.
#include "tools/script/InputScript.h"
#include "engine/base/Log.h"
#include "engine/input/Keys.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiDragArea.h"
#include "Require.h"

#include <cmath>
#include <cstdint>
#include <filesystem>
#include <string>

namespace {

using namespace platform;
using namespace platform::script;
using velkaro_fuzz::Require;

// The number the player will read from an argument the parser accepted.
float PlayerNumber(const std::string& text) {
  try {
    return std::stof(text);
  } catch (const std::exception&) {
    Require(false, "the parser accepts only numbers the player can read");
  }
  return 0;
}

void CheckCommands(const ParsedScript& script) {
  uint64_t last = 1;
  for (const ScriptCommand& c : script.commands) {
    Require(c.frame >= last, "commands come in frame order");
    Require(c.line >= 1, "a command knows its line");
    last = c.frame;
    if (c.verb == "axis") {
      float value = PlayerNumber(c.args.at(1));
      Require(value >= -1 && value <= 1, "an axis value is in [-1, 1]");
    }
    if (c.verb == "drag") {
      Require(std::isfinite(PlayerNumber(c.args.at(1))) && std::isfinite(PlayerNumber(c.args.at(2))),
              "a drag goes to a finite position");
    }
    if (c.verb == "key" || c.verb == "keydown" || c.verb == "keyup") {
      Require(KeyFromName(c.args.at(0)) != Key::Unknown, "a key command names a key");
    }
  }
}

// The same commands in the same order, each distinct frame moved to the next free one.
std::vector<ScriptCommand> Packed(std::vector<ScriptCommand> commands) {
  uint64_t frame = 0, previous = 0;
  for (ScriptCommand& c : commands) {
    if (c.frame != previous || frame == 0) ++frame;
    previous = c.frame;
    c.frame = frame;
  }
  return commands;
}

// A dump appends to the file the script names, so only scripts dumping to plain names are played: those
// land in the folder the run started in.
bool DumpsStayInTheRunFolder(const ParsedScript& script) {
  for (const ScriptCommand& c : script.commands) {
    if (c.verb == "dump" && std::filesystem::path(c.args.at(0)).has_parent_path()) return false;
  }
  return true;
}

void Play(const std::vector<ScriptCommand>& commands) {
  Engine engine({"", 1});
  SceneObject& canvas = engine.world().Create("Canvas");
  canvas.Add<ui::UiButton>();
  engine.world().Create("Pad", &canvas).Add<ui::UiDragArea>();
  InputScriptPlayer player(engine, Packed(commands));
  engine.AddSystem(&player);
  for (size_t i = 0; i <= commands.size() + 1 && !player.finished() && !engine.quitRequested(); ++i) {
    engine.RunFrame(1.0f / 60.0f);
  }
  engine.RemoveSystem(&player);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static const bool quiet = (log::SetConsole(false), true);
  (void)quiet;
  std::string text(reinterpret_cast<const char*>(data), size);
  ParsedScript script = ParseInputScript(text, "fuzz.txt");
  if (!script.error.empty()) {
    Require(script.commands.empty(), "a bad script plays nothing");
    Require(script.error.rfind("fuzz.txt:", 0) == 0, "an error names the file and line");
    return 0;
  }
  CheckCommands(script);
  if (DumpsStayInTheRunFolder(script)) Play(script.commands);
  return 0;
}
