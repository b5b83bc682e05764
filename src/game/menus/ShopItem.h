#pragma once
// One car of the shop: its template, lock state, price and the name the player reads.
#include "engine/core/Ref.h"

#include <string>

namespace Velkaro::Types {

struct ShopItem {
  platform::TransformRef itemIcon;
  int lockState = 0;
  int price = 1000;
  /// Shown in the shop and named by the balance report; empty: the template's name.
  std::string name;

  /// `name`, or the template's name when it is empty.
  std::string ShownName() const;
};

}  // namespace Velkaro::Types
