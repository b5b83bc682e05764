#include "services/ServiceTypes.h"

#include "services/AdmobMediationManager.h"

namespace Velkaro {

void RegisterServiceTypes() { AdmobMediationManager::Register(); }

}  // namespace Velkaro
