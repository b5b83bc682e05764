#include "game/FlowTypes.h"

namespace Velkaro {

void RegisterFlowTypes() {}

}  // namespace Velkaro
