/*
 * Fades an object's colours towards the entries of a list, stepping through the list on a timer.
 * OnStarted sets a colour at once; from then on OnFrame advances colorIndex when the countdown has
 * run out and blends part of the way to that entry. Each blend starts from the colour the object
 * has now, so the elements themselves hold the state of the fade. ChangeColors is the shared way
 * to material, text, sprite and image.
 */
#include "game/menus/AnimateColors.h"

#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/render/scene/MeshRenderer.h"
#include "engine/render/scene/TextMesh.h"
#include "engine/ui/UiImage.h"

#include <algorithm>
#include <functional>

namespace Velkaro {
namespace {

using platform::Color;
using ColorChange = std::function<Color(Color current)>;

// Applies `change` to each coloured element of `object`, in a fixed order.
void ChangeColors(platform::SceneObject& object, const ColorChange& change) {
  if (auto* renderer = object.Get<platform::render::MeshRenderer>()) {
    if (platform::render::MaterialRef material = renderer->EditableMaterial(0)) {
      Color current = platform::render::FromRender(material->GetColor(platform::render::kColorProperty));
      renderer->SetColor(platform::render::kColorProperty, change(current));
    }
  }
  if (auto* text = object.Get<platform::render::TextMesh>()) text->color = change(text->color);
  if (auto* sprite = object.Get<platform::render::SpriteRenderer>()) sprite->color = change(sprite->color);
  if (auto* image = object.Get<platform::ui::UiImage>()) image->color = change(image->color);
}

Color Blend(Color from, Color to, float t) {
  return {from.r + (to.r - from.r) * t, from.g + (to.g - from.g) * t, from.b + (to.b - from.b) * t,
          from.a + (to.a - from.a) * t};
}

}  // namespace

void AnimateColors::OnStarted() { SetColor(); }

void AnimateColors::SetColor() {
  if (colorList.empty()) return;
  // Without randomColor this is the first entry, whatever colorIndex says.
  const int index = randomColor ? platform::GetRandom().Range(0, int(colorList.size())) : 0;
  const Color color = colorList[size_t(index)];
  ChangeColors(object(), [color](Color) { return color; });
}

void AnimateColors::Pause(bool pauseState) { isPaused = pauseState; }

void AnimateColors::OnFrame() {
  // A pause does not freeze the fade where it is: SetColor chooses the colour on each paused
  // frame, while countdown and index stand still.
  if (isPaused) {
    SetColor();
    return;
  }
  if (colorList.empty()) return;
  const float dt = platform::GetClock().delta();
  // With a changeTime of 0 or less the index never steps, and the colour settles on the entry at
  // colorIndex. A countdown that starts at 0 steps on the first frame, so a list begun at entry 0
  // heads for entry 1 straight away.
  if (changeTime > 0) {
    if (changeTimeCount > 0) {
      changeTimeCount -= dt;
    } else {
      changeTimeCount = changeTime;
      StepIndex();
    }
  }
  // The scene can set colorIndex freely, so it is clamped: 9 in a list of three picks entry 2.
  const Color target = colorList[size_t(std::clamp(colorIndex, 0, int(colorList.size()) - 1))];
  // The clamp keeps a long frame from overshooting: speed 2 with a delta of 0.05 covers a tenth of
  // the remaining gap, while a delta of 0.8 would give 1.6 and is cut to 1, which lands on the
  // target.
  const float t = std::clamp(changeSpeed * dt, 0.0f, 1.0f);
  ChangeColors(object(), [target, t](Color current) { return Blend(current, target, t); });
}

// With three colours the index runs 0, 1, 2, 0 when looping; otherwise it stays at 2.
void AnimateColors::StepIndex() {
  const int last = int(colorList.size()) - 1;
  if (colorIndex < last) {
    ++colorIndex;
  } else if (isLooping) {
    colorIndex = 0;
  }
}

void AnimateColors::Register() {
  platform::types()
      .Add<AnimateColors>("AnimateColors")
      .Field("colorList", &AnimateColors::colorList)
      .Field("colorIndex", &AnimateColors::colorIndex)
      .Field("changeTime", &AnimateColors::changeTime)
      .Field("changeTimeCount", &AnimateColors::changeTimeCount)
      .Field("changeSpeed", &AnimateColors::changeSpeed)
      .Field("isPaused", &AnimateColors::isPaused)
      .Field("isLooping", &AnimateColors::isLooping)
      .Field("randomColor", &AnimateColors::randomColor)
      .Op("SetColor", &AnimateColors::SetColor)
      .Op("Pause", &AnimateColors::Pause);
}

}  // namespace Velkaro
