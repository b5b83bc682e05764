/*
 * Forwards the quit to Consent; callers need no consent header.
 */
#include "game/flow/AppQuit.h"

#include "game/services/Consent.h"

namespace Velkaro {

void OnAppQuitting() { Consent::AppQuitting(); }

}  // namespace Velkaro
