#pragma once
// A colour over a 0..1 parameter: colour keys and alpha keys, linear between keys.
#include "engine/base/Math.h"

#include <algorithm>
#include <tuple>
#include <vector>

namespace platform::anim {

struct GradientColorKey {
  float time = 0;
  Color color;
  friend bool operator==(const GradientColorKey&, const GradientColorKey&) = default;
};

struct GradientAlphaKey {
  float time = 0;
  float alpha = 1;
  friend bool operator==(const GradientAlphaKey&, const GradientAlphaKey&) = default;
};

struct Gradient {
  std::vector<GradientColorKey> colorKeys;
  std::vector<GradientAlphaKey> alphaKeys;

  /// The colour at `t` in [0, 1]; white and opaque without keys.
  Color Evaluate(float t) const;
  friend bool operator==(const Gradient&, const Gradient&) = default;
};

// Inline, as particles ask for a colour for every quad of every frame.
namespace detail {

// The keys on either side of `t` (the nearest one twice outside the keys' range) and how far
// `t` lies between them: the last key at or before `t` and the first at or after it, in list order.
template <class Key>
std::tuple<const Key&, const Key&, float> Bracket(const std::vector<Key>& keys, float t) {
  const Key* before = &keys.front();
  const Key* after = nullptr;
  for (const Key& key : keys) {
    if (key.time <= t) before = &key;
    if (!after && key.time >= t) after = &key;
  }
  if (!after) after = &keys.back();
  float span = after->time - before->time;
  return {*before, *after, span > 0 ? (t - before->time) / span : 0};
}

inline float Mix(float a, float b, float f) { return a + (b - a) * f; }

}  // namespace detail

inline Color Gradient::Evaluate(float t) const {
  t = std::clamp(t, 0.0f, 1.0f);
  Color out{1, 1, 1, 1};
  if (!colorKeys.empty()) {
    auto [before, after, f] = detail::Bracket(colorKeys, t);
    out.r = detail::Mix(before.color.r, after.color.r, f);
    out.g = detail::Mix(before.color.g, after.color.g, f);
    out.b = detail::Mix(before.color.b, after.color.b, f);
  }
  if (!alphaKeys.empty()) {
    auto [before, after, f] = detail::Bracket(alphaKeys, t);
    out.a = detail::Mix(before.alpha, after.alpha, f);
  }
  return out;
}

}  // namespace platform::anim
