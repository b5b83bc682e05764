/*
 * Feeds a recorded list of events back into a running engine and tells afterwards whether the run
 * ended as recorded. The cursor next_ moves forward as PlayThrough and BeginFrame hand events to
 * Play, while AskForReseeds looks ahead from it without moving it. Frame times are split off at
 * construction, since a frame's length must be known before it runs. The events have to be in
 * frame order, because the loops that play them stop at the first one not yet due.
 */
#include "tools/replay/ReplayPlayer.h"

#include "engine/base/Log.h"
#include "engine/time/Clock.h"

#include <algorithm>
#include <iterator>

namespace platform::replay {

ReplayPlayer::ReplayPlayer(Engine& engine, Replay replay, ui::UiSystem* screen)
    : engine_(engine), replay_(std::move(replay)), screen_(screen) {
  for (const ReplayEvent& e : replay_.events) {
    if (e.type == ReplayEvent::Type::FrameTime) frameTimes_.emplace_back(e.frame, e.value.x);
  }
  engine_.AddSystem(this);
}

ReplayPlayer::~ReplayPlayer() { engine_.RemoveSystem(this); }

void ReplayPlayer::RunToEnd() {
  // What was done before the first frame is done before it here too.
  if (engine_.clock().frame() == 0) PlayThrough(0);
  // The frame about to run is one past the clock's, hence the + 1 when its length is looked up.
  while (!engine_.quitRequested() && engine_.clock().frame() < replay_.endFrame) {
    engine_.RunFrame(FrameSeconds(engine_.clock().frame() + 1));
  }
}

float ReplayPlayer::FrameSeconds(uint64_t frame) const {
  // Finds the last change at or before the frame. With changes at frames 1 and 5, frame 4 uses the
  // entry of 1 and frame 5 its own; a frame before the first change gets the default.
  auto after = std::upper_bound(frameTimes_.begin(), frameTimes_.end(), frame,
                                [](uint64_t f, const std::pair<uint64_t, float>& change) { return f < change.first; });
  return after == frameTimes_.begin() ? kHeadlessFrameSeconds : std::prev(after)->second;
}

std::string ReplayPlayer::Divergence(uint64_t digest) const {
  uint64_t frame = engine_.clock().frame();
  if (frame == replay_.endFrame && digest == replay_.digest) return {};
  return "the replay diverged from its recording: it ended at frame " + std::to_string(frame) + " with digest " +
         DigestText(digest) + ", the recording at frame " + std::to_string(replay_.endFrame) + " with digest " +
         DigestText(replay_.digest);
}

void ReplayPlayer::BeginFrame() {
  // Actions from before the first frame that RunToEnd did not play come first.
  uint64_t frame = engine_.clock().frame();
  AskForReseeds(frame);
  // An action marked afterFrame on this very frame is held back until EndFrame plays it.
  auto due = [&](const ReplayEvent& e) { return e.frame < frame || (e.frame == frame && !e.afterFrame); };
  while (next_ < replay_.events.size() && due(replay_.events[next_])) Play(replay_.events[next_++]);
}

void ReplayPlayer::EndFrame() {
  uint64_t frame = engine_.clock().frame();
  PlayThrough(frame);
  // A run that outlasts its recording has diverged; its settings (a long autoplay) must not keep it going.
  if (frame > replay_.endFrame) engine_.RequestQuit();
}

void ReplayPlayer::AskForReseeds(uint64_t frame) {
  for (size_t i = next_; i < replay_.events.size() && replay_.events[i].frame <= frame; ++i) {
    if (replay_.events[i].type == ReplayEvent::Type::Reseed) engine_.ReseedAtFrameEnd(replay_.events[i].seed);
  }
}

void ReplayPlayer::PlayThrough(uint64_t frame) {
  // A reseed recorded on the next frame must be pending before the actions played below, which may
  // read it.
  AskForReseeds(frame + 1);
  while (next_ < replay_.events.size() && replay_.events[next_].frame <= frame) Play(replay_.events[next_++]);
}

void ReplayPlayer::Play(const ReplayEvent& e) {
  switch (e.type) {
    case ReplayEvent::Type::FrameTime: return;
    case ReplayEvent::Type::Screen:
      if (screen_) screen_->SetWindowSize(e.value);
      return;
    case ReplayEvent::Type::Input: return engine_.input().Feed(e.input);
    case ReplayEvent::Type::Reseed: return;  // asked for at its frame's start
    case ReplayEvent::Type::UiAction: break;
  }
  SceneObject* target = engine_.world().FindPath(e.path);
  if (target && ui::TakeUiAction(*target, e.action, e.value) == ui::UiActionResult::Done) return;
  // The insert succeeds once per path, so a widget that stays absent is reported a single time.
  if (missing_.insert(e.path).second) {
    log::Warn("replay frame " + std::to_string(e.frame) + ": no widget for `" +
              std::string(ui::UiActionName(e.action)) + "` at " + e.path + "; the run is diverging from its recording");
  }
}

}  // namespace platform::replay
