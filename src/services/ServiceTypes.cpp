#include "services/ServiceTypes.h"

namespace Velkaro {

void RegisterServiceTypes() {}

}  // namespace Velkaro
