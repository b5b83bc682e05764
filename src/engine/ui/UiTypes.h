#pragma once
// Registers the interface components and records for scene data.
namespace platform::ui {
void RegisterUiTypes();
}
