#pragma once
// A strip across the top of the screen while the preference store waits for a file another program holds
// locked, so the player knows that what the game shows is not saved yet.
#include "engine/render/scene/RenderSystem.h"

#include <filesystem>

namespace platform::app {

/// Draws the notice over every frame of `system` in which the installed store is locked; its font is read
/// from `assets` when it first shows.
void ShowStoreNotice(render::RenderSystem& system, const std::filesystem::path& assets);

}  // namespace platform::app
