#pragma once
// The game's class-wide handles and values outlive an engine. A process that plays the game again on a
// new engine (a test, a fuzz input) first puts them back as a fresh launch finds them, so that no stale
// handle points into the new world.
namespace Velkaro {
void ResetClassWideState();
}
