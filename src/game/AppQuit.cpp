/*
 * Passes the end of the program on to the consent service.
 */
#include "game/AppQuit.h"

#include "services/Consent.h"

namespace Velkaro {

void OnAppQuitting() { Consent::AppQuitting(); }

}  // namespace Velkaro
