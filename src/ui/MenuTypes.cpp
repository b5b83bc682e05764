#include "ui/MenuTypes.h"

namespace Velkaro {

void RegisterMenuTypes() {}

}  // namespace Velkaro
