/*
 * Runs one named state at a time, advancing its clip by frame time scaled by the state's speed and
 * applying the pose each frame.
 */
#include "engine/anim/Animator.h"

#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"

#include <cmath>

namespace platform::anim {

const AnimatorState* Animator::Find(std::string_view name) const {
  for (const AnimatorState& s : states) {
    if (s.name == name) return &s;
  }
  return nullptr;
}

void Animator::OnStarted() {
  // A state chosen before the start is kept over the default.
  if (!current_.empty()) return;
  if (!defaultState.empty()) {
    Play(defaultState);
  } else if (!states.empty()) {
    Play(states.front().name);
  }
}

void Animator::Play(std::string_view name) {
  if (current_ == name) return;
  if (!Find(name)) {
    GetWorld().LogOnce("animator of " + object().path() + " has no state \"" + std::string(name) + "\"");
    return;
  }
  current_ = std::string(name);
  time_ = 0;
}

void Animator::OnFrame() {
  const AnimatorState* state = Find(current_);
  if (!state) return;
  const AnimationClip* c = state->clip.get();
  if (!c) return;
  time_ += GetClock().frameDelta() * state->speed;
  // time_ itself is never wrapped: at 2.5 with length 1, a loop samples 0.5 and other clips hold
  // 1.
  float t = c->length > 0 ? (c->loop ? std::fmod(time_, c->length) : std::min(time_, c->length)) : 0;
  ApplyClip(*c, t, object());
}

}  // namespace platform::anim
