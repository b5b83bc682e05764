/*
 * Gathers the static Register calls of the six service components in one function, so a new
 * component joins the set with an include and one call here.
 */
#include "game/services/ServiceTypes.h"

#include "game/services/AdmobMediationManager.h"
#include "game/services/Analytics.h"
#include "game/services/Consent.h"
#include "game/services/ConsentScript.h"
#include "game/services/DailyNotification.h"
#include "game/services/DemoScript.h"

namespace Velkaro {

void RegisterServiceTypes() {
  AdmobMediationManager::Register();
  Consent::Register();
  ConsentScript::Register();
  Analytics::Register();
  DailyNotification::Register();
  DemoScript::Register();
}

}  // namespace Velkaro
