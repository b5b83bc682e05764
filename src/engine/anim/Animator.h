#pragma once
// An animation controller: named states, each playing a clip, switched on request ("Move", "Skid").
#include "engine/anim/AnimationClip.h"
#include "engine/core/AssetRef.h"
#include "engine/core/Component.h"

#include <string>
#include <vector>

namespace platform::anim {

struct AnimatorState {
  std::string name;
  AssetRef<AnimationClip> clip;
  float speed = 1;
};

class Animator : public Component {
public:
  std::vector<AnimatorState> states;
  /// The state entered at start; empty: the first.
  std::string defaultState;

  void OnStarted() override;
  void OnFrame() override;

  /// Switches to the state `name` from its start; staying in the current state keeps its time.
  /// An unknown name is logged once.
  void Play(std::string_view name);
  const std::string& currentState() const { return current_; }

private:
  const AnimatorState* Find(std::string_view name) const;

  std::string current_;
  float time_ = 0;
};

}  // namespace platform::anim
