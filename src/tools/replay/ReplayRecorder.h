#pragma once
// Records a run into a replay file (see ReplayFile.h) while it plays: each frame's time and the
// interface's window size, every input event as the input step applies it, and every outside action
// (input script, bot) on a widget, and every reseed of the engine's random numbers. Recording is on from construction: it joins the engine's frames and
// becomes the observer of its input and of outside actions; destruction leaves them.
#include "tools/replay/ReplayFile.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <set>
#include <string>

namespace platform::replay {

class ReplayRecorder final : public EngineSystem, public InputObserver, public ui::UiActionObserver {
public:
  /// Starts writing `file` (replacing it) with the header of `settings`; `screen` is the interface
  /// whose window size is recorded, or null.
  ReplayRecorder(Engine& engine, const std::filesystem::path& file, const ReplaySettings& settings,
                 const ui::UiSystem* screen);
  ~ReplayRecorder() override;
  ReplayRecorder(const ReplayRecorder&) = delete;
  ReplayRecorder& operator=(const ReplayRecorder&) = delete;

  /// Empty, or why the file cannot be written.
  const std::string& error() const { return error_; }
  /// Writes the end line with the current frame and the run's world digest, and closes the file.
  /// False (logged) when the file could not be written. Once finished, a call only says how it went.
  bool Finish(uint64_t digest);
  /// Finishes at the end of this frame (after its removals and scene switch), where a replay's last
  /// frame ends too:
  /// with `digest()` then; `done` hears whether the file was written. The run goes on unrecorded.
  void FinishAtFrameEnd(std::function<uint64_t()> digest, std::function<void(bool written)> done);
  /// Copies the recording as it stands at the end of this frame (where a replay's last frame ends), closed
  /// there with `digest()`, while the recording goes on: `done` gets the copy's text, or nothing when the
  /// file could not be written or read back.
  void CopyAtFrameEnd(std::function<uint64_t()> digest, std::function<void(std::optional<std::string>)> done);
  /// The file being written.
  const std::filesystem::path& file() const { return file_; }

  void BeginFrame() override;
  void EndFrame() override;
  void OnInputApplied(const InputEvent& event) override;
  void OnUiAction(ui::UiActionKind kind, const SceneObject& target, Vec2 position) override;

private:
  void Write(const ReplayEvent& event);
  std::optional<std::string> CopyNow(uint64_t digest);

  Engine& engine_;
  std::filesystem::path file_;
  std::ofstream out_;
  const ui::UiSystem* screen_;
  float frameSeconds_ = -1;          // the last dt written
  Vec2 screenSize_{-1, -1};          // the last size written
  uint64_t endedFrame_ = 0;          // the last frame that reached its end: equal to the clock's between frames
  std::set<std::string> ambiguous_;  // paths warned about
  std::string error_;
  bool finished_ = false;
  bool written_ = false;
  std::function<uint64_t()> finishDigest_;  // set while a finish waits for the frame's end
  std::function<void(bool)> finishDone_;
  std::function<uint64_t()> copyDigest_;  // set while a copy waits for the frame's end
  std::function<void(std::optional<std::string>)> copyDone_;
};

}  // namespace platform::replay
