#pragma once
// What the game does when its window loses or regains the focus: a run under way pauses (with its
// menu, without an ad) when the player switches away, and the consent screen hears that the app came back.
namespace Velkaro {
void OnWindowFocusChanged(bool focused);
}
