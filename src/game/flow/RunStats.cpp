#include "game/flow/RunStats.h"

namespace Velkaro {

RunStats& RunStats::Current() {
  static RunStats stats;
  return stats;
}

}  // namespace Velkaro
