#pragma once
// Plays a replay (see ReplayFile.h) back into an engine: from construction on it takes part in the
// engine's frames and, at the start of each, asks for that frame's reseed, feeds its input events to the
// input state, takes its outside actions on the widgets and sets the interface's window size; at a frame's end
// (the last step of a frame, so as good as between frames) it takes the actions recorded after it.
// The frame times are the caller's to use: RunToEnd runs the recorded frames with them.
#include "tools/replay/ReplayFile.h"
#include "engine/core/Engine.h"
#include "engine/ui/UiSystem.h"

#include <set>
#include <string>
#include <utility>
#include <vector>

namespace platform::replay {

class ReplayPlayer final : public EngineSystem {
public:
  /// `screen` is the interface that gets the recorded window size, or null.
  ReplayPlayer(Engine& engine, Replay replay, ui::UiSystem* screen);
  ~ReplayPlayer() override;
  ReplayPlayer(const ReplayPlayer&) = delete;
  ReplayPlayer& operator=(const ReplayPlayer&) = delete;

  const Replay& replay() const { return replay_; }
  /// Takes the actions recorded before the first frame, then runs frames with the recorded frame times
  /// until the recorded last frame, or a quit.
  void RunToEnd();
  /// Real seconds that frame `frame` lasted in the recording.
  float FrameSeconds(uint64_t frame) const;
  /// Empty when the run ended on the recorded frame with the recorded digest, else what differs.
  std::string Divergence(uint64_t digest) const;

  void BeginFrame() override;
  void EndFrame() override;

private:
  void Play(const ReplayEvent& event);
  /// Asks for the reseed recorded on `frame` (the next frame's end), unless already played. A reseed lands
  /// at the end of the frame it was asked for in, or of the next when asked between frames, and is
  /// recorded on that frame: asked for before the frame's actions and those taken just before it, it is
  /// pending for whatever reads it meanwhile (a run's start), as it was in the recording.
  void AskForReseeds(uint64_t frame);
  /// Plays every event up to and including those after frame `frame`.
  void PlayThrough(uint64_t frame);

  Engine& engine_;
  Replay replay_;
  ui::UiSystem* screen_;
  size_t next_ = 0;
  std::vector<std::pair<uint64_t, float>> frameTimes_;  // from frame, seconds
  std::set<std::string> missing_;                       // paths warned about
};

}  // namespace platform::replay
