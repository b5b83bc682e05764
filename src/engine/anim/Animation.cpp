/*
 * Plays clips on an object by turning each curve into a number and writing it to the transform,
 * interface part or material its property names. The component keeps a clip name, a position and a
 * playing flag; an empty name stands for the default clip. OnFrame advances the position and
 * applies the pose, while SetTime and Sample pose the object without the playing flag.
 */
#include "engine/anim/Animation.h"

#include "engine/core/Engine.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/ui/UiFade.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiRect.h"
#include "engine/ui/UiText.h"

namespace platform::anim {
namespace {

float& Channel(Vec3& v, char axis) { return axis == 'x' ? v.x : axis == 'y' ? v.y : v.z; }

// Any letter but r, g or b selects alpha.
float& ColorChannel(Color& c, char channel) {
  switch (channel) {
    case 'r': return c.r;
    case 'g': return c.g;
    case 'b': return c.b;
    default: return c.a;
  }
}

// A clip animates one object's look, so it writes into the renderer's own copies of its materials.
void SetMaterialChannel(SceneObject& target, std::string_view property, char channel, float value) {
  auto* renderer = target.Get<render::MeshRenderer>();
  if (!renderer) return;
  const int index = channel == 'r' ? 0 : channel == 'g' ? 1 : channel == 'b' ? 2 : 3;
  for (size_t i = 0; i < renderer->materials.size(); ++i) {
    render::MaterialRef material = renderer->EditableMaterial(i);
    // Reads the whole colour back first, so curves for separate channels of one material add up
    // instead of overwriting each other.
    render::Color color = material->GetColor(property);
    color[index] = value;
    material->SetColor(property, color);
  }
}

void ApplyCurve(const Curve& curve, float value, SceneObject& target) {
  const std::string& p = curve.property;
  // The last letter picks the channel: "position.y" gives 'y'.
  char last = p.empty() ? ' ' : p.back();
  Transform& t = target.transform();
  if (p.rfind("position.", 0) == 0 && target.Get<ui::UiRect>()) {
    // Interface objects are placed by their rectangle, not their transform.
    Vec2& at = target.Get<ui::UiRect>()->anchoredPosition;
    (last == 'x' ? at.x : at.y) = value;
  } else if (p.rfind("position.", 0) == 0) {
    // Only one axis changes; the other two keep what earlier curves or other code set.
    Vec3 v = t.localPosition();
    Channel(v, last) = value;
    t.SetLocalPosition(v);
  } else if (p.rfind("rotation.", 0) == 0) {
    Vec3 v = t.localEulerAngles();
    Channel(v, last) = value;
    t.SetLocalEulerAngles(v);
  } else if (p.rfind("scale.", 0) == 0) {
    Vec3 v = t.localScale();
    Channel(v, last) = value;
    t.SetLocalScale(v);
  } else if (p.rfind("color.", 0) == 0) {
    // Not exclusive: an object with an image, a text and a mesh renderer gets the value in all
    // three.
    if (auto* image = target.Get<ui::UiImage>()) ColorChannel(image->color, last) = value;
    if (auto* text = target.Get<ui::UiText>()) ColorChannel(text->color, last) = value;
    SetMaterialChannel(target, render::kColorProperty, last, value);
  } else if (p.rfind("emission.", 0) == 0) {
    SetMaterialChannel(target, render::kEmissionProperty, last, value);
  } else if (p == "alpha") {
    if (auto* fade = target.Get<ui::UiFade>()) fade->alpha = value;
  } else if (p == "fill") {
    if (auto* image = target.Get<ui::UiImage>()) image->SetFillAmount(value);
  }
}

}  // namespace

void ApplyClip(const AnimationClip& clip, float time, SceneObject& root) {
  for (const Curve& curve : clip.curves) {
    // A curve whose child is not found is skipped and the rest of the clip still plays.
    SceneObject* target = curve.path.empty() ? &root : root.FindChild(curve.path);
    if (target) ApplyCurve(curve, curve.Evaluate(time), *target);
  }
}

const AnimationClip* Animation::Named(std::string_view name) const {
  // The default clip wins over a clip of the same name in the list, and an empty name matches it
  // whatever it is called.
  if (AnimationClip* c = clip.get(); c && (name.empty() || c->name == name)) return c;
  for (const auto& ref : clips) {
    if (AnimationClip* c = ref.get(); c && c->name == name) return c;
  }
  return nullptr;
}

const AnimationClip* Animation::Current() const { return Named(current_); }

void Animation::OnStarted() {
  if (playAutomatically) Play();
}

void Animation::Play() {
  current_.clear();
  time_ = 0;
  playing_ = clip.get() != nullptr;
  // Poses at once, so the first pose does not wait for the next frame.
  if (playing_) Sample();
}

bool Animation::Play(std::string_view name) {
  // An unknown name leaves the clip now playing untouched.
  if (!Named(name)) return false;
  current_ = std::string(name);
  time_ = 0;
  playing_ = true;
  Sample();
  return true;
}

void Animation::Stop() { playing_ = false; }

void Animation::SetTime(std::string_view name, float seconds) {
  if (!Named(name)) return;
  // The default clip is stored as the empty name, as Play() does. Neither the pose nor the playing
  // flag changes here; Sample applies the new time.
  if (const AnimationClip* c = clip.get(); c && c->name == name) {
    current_.clear();
  } else {
    current_ = std::string(name);
  }
  time_ = seconds;
}

void Animation::Sample() {
  if (const AnimationClip* c = Current()) ApplyClip(*c, time_, object());
}

float Animation::clipLength() const {
  const AnimationClip* c = clip.get();
  return c ? c->length : 0;
}

void Animation::OnFrame() {
  if (!playing_) return;
  const AnimationClip* c = Current();
  if (!c) {
    playing_ = false;
    return;
  }
  time_ += GetClock().frameDelta();
  // A loop keeps the overshoot: with length 2, time 2.25 becomes 0.25. Otherwise the time is held
  // at the length, so the last pose is still applied below before playing ends. A looping clip of
  // length 0 also ends, which avoids fmod by zero.
  if (time_ >= c->length) {
    if (c->loop && c->length > 0) {
      time_ = std::fmod(time_, c->length);
    } else {
      time_ = c->length;
      playing_ = false;
    }
  }
  ApplyClip(*c, time_, object());
}

}  // namespace platform::anim
