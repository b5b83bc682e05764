#pragma once
// Plays keyframe clips on its object: the default clip on request (or on start), advanced in scaled
// time; or posed at a chosen time by code (SetTime + Sample), for animations that run while paused.
#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace platform::anim {

class Animation : public Component {
public:
  /// The default clip.
  AssetRef<AnimationClip> clip;
  /// Further clips, reachable by name.
  std::vector<AssetRef<AnimationClip>> clips;
  bool playAutomatically = false;

  void OnStarted() override;
  void OnFrame() override;

  /// Plays the default clip from its start.
  void Play();
  /// Plays the clip named `name` (the default clip or one of `clips`); false when there is none.
  bool Play(std::string_view name);
  void Stop();
  bool isPlaying() const { return playing_; }
  /// Sets the play position of the state named after a clip, in seconds.
  void SetTime(std::string_view name, float seconds);
  /// Applies the pose of the current clip at its current position now.
  void Sample();
  /// Length of the default clip in seconds; 0 without one.
  float clipLength() const;
  /// Play position of the current clip in seconds.
  float time() const { return time_; }

private:
  const AnimationClip* Current() const;
  const AnimationClip* Named(std::string_view name) const;

  std::string current_;
  float time_ = 0;
  bool playing_ = false;
};

/// Applies `clip` at `time` to `root` and the objects below it that its curves name.
void ApplyClip(const AnimationClip& clip, float time, SceneObject& root);

}  // namespace platform::anim
