#pragma once
// What the game does when the program ends, whichever way it ends: the consent screen's quit step.
namespace Velkaro {
void OnAppQuitting();
}
