#pragma once
// Small steps the game-flow components share: reporting a reference the scene must provide,
// showing or hiding a referenced object, and writing a number into a referenced text.
#include "engine/core/Ref.h"

#include <string_view>

namespace platform {
class Component;
}

namespace Velkaro {

/// Returns `present`; when false, logs once per object and field that `owner`'s `field` must be set
/// in the scene. The caller skips the step that needed it.
bool Required(const platform::Component& owner, bool present, std::string_view field);

/// Activates or deactivates the object of `target`, if it is set.
void SetShown(const platform::TransformRef& target, bool shown);

/// Writes `value` in decimal into the text widget on `target`'s object, if both exist.
void ShowNumber(const platform::TransformRef& target, int value);

/// Plays the default animation of `target`'s object, if both exist.
void PlayAnimation(const platform::TransformRef& target);

}  // namespace Velkaro
