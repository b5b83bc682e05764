#pragma once
// Input scripts: any flow a player can do, replayed headless or in the window. A text file, one
// command per line, '#' starts a comment:
//
//   FRAME COMMAND [ARGUMENTS]      FRAME is the frame number (the first frame is 1, the last
//                                  kMaxScriptFrame), or +N for N frames after the previous command's
//                                  frame
//   press BUTTON | release BUTTON  a virtual button ("Submit", "Cancel") goes down / up; a name no
//                                  key is bound to is refused at load, like an unknown key
//   tap BUTTON                     press now, release on the next frame
//   axis NAME VALUE                sets a device axis ("Horizontal", "Vertical", or "Tilt": the phone's lean
//                                  toward the screen's right, 1 = a quarter turn) to VALUE in [-1, 1]
//   key KEY | keydown KEY | keyup KEY   a key ("Escape", "Left", "A") pressed and released, or one edge
//   type WORD                      types WORD's characters as a keyboard's text would (no spaces)
//   click PATH                     clicks the button of the UI object at PATH ("CanvasGame/PauseButton")
//   hold PATH | unhold PATH        presses / releases the button at PATH (held steering buttons)
//   drag PATH X Y                  drags the drag area at PATH to the normalised position (X, Y),
//                                  each in [-1000, 1000] (ui::kMaxDragReach; 0 to 1 is inside the
//                                  area), beginning a drag when none is under way
//   enddrag PATH                   ends the drag on the drag area at PATH
//   touch FINGER PATH X Y          finger FINGER (1 to 10) goes down at, or if it is down moves to, the
//                                  normalised point (X, Y) of PATH's rectangle (x 0 left to 1 right, y
//                                  0 bottom to 1 top, each in [-1000, 1000]); a real finger's pointer,
//                                  so what is on top there takes it and other fingers go on meanwhile
//   lift FINGER                    the finger leaves the screen where it is
//   quit                           stops the program after this frame
//   dump FILE                      appends one JSON line of what the screen shows at the end of this
//                                  frame's updates to FILE (its fields: see ScreenDump.h)
//
// A drag moves the area's knob to the dragged point, as a finger does. A click, hold or drag on an
// object a player could not touch (inactive, hidden, below a fade that blocks input, or covered where
// a tap at its centre would land: by a dialog, another widget or an ad), or on a path with no object or
// no such widget, is refused: one warning names the script line, the frame and the command, and the
// program exits with 1 when the run is over. So does a `dump` whose file cannot be written (a full
// disk, a folder).
#include "tools/script/ScreenDump.h"
#include "engine/core/Engine.h"

#include <array>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

namespace platform::script {

/// The last frame a script may name: a day at 240 frames a second.
inline constexpr uint64_t kMaxScriptFrame = 24ull * 60 * 60 * 240;

struct ScriptCommand {
  uint64_t frame = 1;
  std::string verb;
  std::vector<std::string> args;
  int line = 0;
};

struct ParsedScript {
  std::vector<ScriptCommand> commands;  // in frame order
  std::string error;                    // "file:line: what"; empty when the script is good
};

ParsedScript ParseInputScript(const std::string& text, const std::string& fileName);
ParsedScript LoadInputScript(const std::filesystem::path& file);

/// Plays a parsed script: at the start of each frame, the commands of that frame.
class InputScriptPlayer : public EngineSystem {
public:
  InputScriptPlayer(Engine& engine, std::vector<ScriptCommand> commands);
  /// What `dump` lines read besides the engine. Its screen and ads also tell what a tap at a widget
  /// would reach; without a screen, nothing counts as covered.
  void SetDumpSources(DumpSources sources) { dumpSources_ = std::move(sources); }
  void BeginFrame() override;
  /// Writes the frame's dumps.
  void Render() override;
  bool finished() const { return next_ >= commands_.size() && pendingReleases_.empty() && pendingDumps_.empty(); }
  /// Commands that could not act: no object at the path, no widget of the kind, a hidden one, or a
  /// dump that could not be written.
  int refused() const { return refused_; }

private:
  void Run(const ScriptCommand& command);
  /// Why a tap at `target`'s centre would not reach it (an ad or another widget on top); empty when it would.
  std::string WhatCovers(SceneObject& target) const;
  void MoveKnobTo(SceneObject& target, Vec2 normalised) const;
  void RunFinger(const ScriptCommand& command);
  /// Logs one line with the script line, the frame and the command.
  void Refuse(const ScriptCommand& command, const std::string& why);

  Engine& engine_;
  std::vector<ScriptCommand> commands_;
  size_t next_ = 0;
  std::vector<std::string> pendingReleases_;
  std::vector<const ScriptCommand*> pendingDumps_;  // into commands_, which never changes
  DumpSources dumpSources_;
  std::array<bool, kPointerCount> fingersDown_{};
  int refused_ = 0;
};

}  // namespace platform::script
