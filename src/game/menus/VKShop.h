#pragma once
// The car shop of the gameplay scene: a turning preview of one car with its stats, browsing, buying
// with coins and starting a run with an owned car. A car's lock state is stored under the name of
// its preview copy, so each car template needs a distinct name that never changes.
#include "engine/core/Component.h"
#include "engine/base/Math.h"
#include "engine/core/Ref.h"
#include "engine/time/Routine.h"
#include "engine/ui/UiButton.h"
#include "engine/ui/UiText.h"
#include "game/menus/MenuPrefKeys.h"
#include "game/menus/ShopItem.h"

#include <string>
#include <vector>

namespace Velkaro {

class Car;
class GameController;

class VKShop : public platform::Component {
public:
  /// Found by type at first activation when the scene leaves it empty.
  platform::Ref<GameController> gameController;
  /// Coins shown and spent; reloaded from the store on every enable.
  int moneyLeft = 0;
  /// Object whose text shows the balance.
  platform::TransformRef moneyText;
  /// "PLAY!" for an owned car, else its price (optional).
  platform::Ref<platform::ui::UiText> priceText;
  /// Colours of the price: of a car the balance buys, and dimmed, of one it does not.
  platform::Color priceColor{1, 1, 1, 1};
  platform::Color unaffordablePriceColor{0.55f, 0.57f, 0.62f, 1};
  /// The best score (optional).
  platform::Ref<platform::ui::UiText> highSoreText;
  /// The shown car's name (optional).
  platform::Ref<platform::ui::UiText> nameText;
  /// Currency sign written behind amounts.
  std::string moneySign = "$";
  /// Preference key of the balance.
  std::string moneyPlayerprefs{kMoneyKey};
  /// Index of the car on show.
  int currentItem = 0;
  /// Preference key of the selected car's index.
  std::string currentPlayerprefs{kCurrentCarKey};
  /// The cars in browsing order.
  std::vector<Types::ShopItem> items;
  /// The preview copy on show (runtime only).
  platform::TransformRef currentIcon;
  /// Template spawned when a car is bought (optional).
  platform::TransformRef unlockEffect;
  platform::Ref<platform::ui::UiButton> buttonNextItem;
  platform::Ref<platform::ui::UiButton> buttonPrevItem;
  /// Buys the shown car, or starts a run with it when owned.
  platform::Ref<platform::ui::UiButton> buttonSelectItem;
  /// Input axis that browses.
  std::string changeItemButton = "Horizontal";
  /// Input button that buys or plays.
  std::string selectItemButton = "Submit";
  /// Latch of the keyboard and gamepad handling: one push, one step.
  bool buttonPressed = false;
  /// Camera rig of the preview, on while the shop is enabled (optional).
  platform::ObjectRef shopCamera;
  /// World position of the preview copy.
  platform::Vec3 itemIconPosition{0, 0, 0};
  /// Preview turn rate in degrees per second.
  float itemSpinSpeed = 100;
  /// Preview yaw in degrees, carried from one preview to the next.
  float itemRotation = 0;
  /// Scales of the four stat bars; computed from the cars when all four are 0.
  float speedMax = 0;
  float rotateSpeedMax = 0;
  float healthMax = 0;
  float damageMax = 0;
  /// Loop counter of the scale computation.
  int index = 0;

  void OnEnabled() override;
  void OnDisabled() override;
  void OnStarted() override;
  void OnFrame() override;

  /// Moves the shown car by `changeValue` (+1 next, -1 previous, 0 refresh), wrapping both ways.
  void ChangeItem(int changeValue);
  /// Buys the shown car when locked and affordable, or starts a run with it when owned.
  platform::Routine SelectItem();

  static void Register();

private:
  void ShowMoney();
  /// An amount with the shop's money sign, grouped the language's way.
  platform::LocalText Coins(int amount) const;
  void ShowPrice(platform::LocalText text, const platform::Color& colour);
  void ComputeScales();
  void ShowStats(const Car& car);
  void SetBar(const std::string& stat, float fill);
  void SetNumber(const std::string& stat, platform::LocalText text);
};

}  // namespace Velkaro
