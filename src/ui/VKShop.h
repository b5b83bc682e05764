/*
 * Declares a single component that keeps the shop's whole state in public fields, from the list of
 * cars to the interface elements it refers to. It takes part in the engine through four overridden
 * hooks, while browsing and choosing go through two methods of their own.
 */
#pragma once
// The car shop of the gameplay scene: a turning preview of one car with its stats, browsing, buying
// with coins and starting a run with an owned car.
#include "platform/core/Component.h"
#include "platform/core/Math.h"
#include "platform/core/Ref.h"
#include "platform/time/Routine.h"
#include "platform/ui/UiButton.h"
#include "platform/ui/UiText.h"
#include "ui/ShopItem.h"

#include <string>
#include <vector>

namespace Velkaro {

// Declared only, since the header needs just the name for a Ref; code that reaches into the
// controller must include its definition.
class GameController;

class VKShop : public platform::Component {
public:
  platform::Ref<GameController> gameController;
  int moneyLeft = 0;
  platform::TransformRef moneyText;
  platform::Ref<platform::ui::UiText> priceText;
  platform::Ref<platform::ui::UiText> highSoreText;
  std::string moneySign = "$";
  std::string moneyPlayerprefs = "Money";
  int currentItem = 0;
  std::string currentPlayerprefs = "CurrentCar";
  // Held by value and empty at first, so index 0, where currentItem starts, exists only once an
  // entry is added.
  std::vector<Types::ShopItem> items;
  platform::TransformRef currentIcon;
  platform::TransformRef unlockEffect;
  platform::Ref<platform::ui::UiButton> buttonNextItem;
  platform::Ref<platform::ui::UiButton> buttonPrevItem;
  platform::Ref<platform::ui::UiButton> buttonSelectItem;
  std::string changeItemButton = "Horizontal";
  std::string selectItemButton = "Submit";
  bool buttonPressed = false;
  platform::ObjectRef shopCamera;
  platform::Vec3 itemIconPosition{0, 0, 0};
  float itemSpinSpeed = 100;
  float itemRotation = 0;
  float speedMax = 0;
  float rotateSpeedMax = 0;
  float healthMax = 0;
  float damageMax = 0;
  int index = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;
  void OnFrame() override;

  void ChangeItem(int changeValue);
  // Returns a Routine where ChangeItem returns nothing, so a caller receives an object to deal
  // with.
  platform::Routine SelectItem();

  static void Register();
};

}  // namespace Velkaro
