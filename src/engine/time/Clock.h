#pragma once
// The one shared clock: real time, the global time scale and scaled time.
#include <cstdint>

namespace platform {

/// Seconds of real time a frame stands for where no window paces the frames (headless runs, replays of
/// them, screenshots): fixed, so a seeded run repeats bit for bit.
inline constexpr float kHeadlessFrameSeconds = 1.0f / 60.0f;

class Clock {
public:
  /// Fixed physics step in seconds of scaled time.
  static constexpr float kPhysicsStep = 0.02f;
  /// Most physics steps one frame may run; a longer stall drops the rest of the owed time.
  static constexpr int kMaxPhysicsStepsPerFrame = 10;

  /// Global time scale: 1 normal, 0 frozen, 0.5 slow motion. Negative values are taken as 0.
  float scale() const { return scale_; }
  void SetScale(float scale) { scale_ = scale < 0 ? 0 : scale; }

  /// Scaled seconds of the current step: the physics step inside physics steps, else the frame's.
  float delta() const { return inPhysicsStep_ ? kPhysicsStep : frameDelta_; }
  /// Scaled seconds of the current frame.
  float frameDelta() const { return frameDelta_; }
  /// Real seconds of the current frame.
  float realDelta() const { return realDelta_; }
  /// Scaled seconds since the clock started.
  double time() const { return time_; }
  /// Real seconds since the clock started.
  double realTime() const { return realTime_; }
  /// Frames begun so far; the first frame is 1.
  uint64_t frame() const { return frame_; }
  bool inPhysicsStep() const { return inPhysicsStep_; }

  /// Starts a frame that took `realSeconds`; scaled time advances by realSeconds × scale.
  void BeginFrame(float realSeconds);
  void SetInPhysicsStep(bool inside) { inPhysicsStep_ = inside; }

private:
  float scale_ = 1;
  float frameDelta_ = 0;
  float realDelta_ = 0;
  double time_ = 0;
  double realTime_ = 0;
  uint64_t frame_ = 0;
  bool inPhysicsStep_ = false;
};

}  // namespace platform
