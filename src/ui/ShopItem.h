#pragma once
// One car of the shop: its template, lock state and price.
#include "platform/core/Ref.h"

namespace Velkaro::Types {

struct ShopItem {
  platform::TransformRef itemIcon;
  int lockState = 0;
  int price = 1000;
};

}  // namespace Velkaro::Types
