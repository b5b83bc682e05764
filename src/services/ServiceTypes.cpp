/*
 * Gathers the Register calls of the service components in one place; a new service component needs
 * its own call added here to be registered with them.
 */
#include "services/ServiceTypes.h"

#include "services/AdmobMediationManager.h"
#include "services/Analytics.h"
#include "services/Consent.h"
#include "services/ConsentScript.h"
#include "services/DailyNotification.h"
#include "services/DemoScript.h"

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
