/*
 * Drives the shop from one index into the item list, with ChangeItem as the central redraw.
 * Enabling loads the balance and the index from the preferences and then refreshes; browsing, by
 * button or by input axis, moves the index through the same method. SelectItem either starts a run
 * with an owned car or takes the price from the balance, stores the purchase and refreshes. The
 * preview is a copy of the item's template, destroyed and made anew on each change, with its yaw
 * carried over in itemRotation.
 */
#include "game/menus/VKShop.h"

#include "game/flow/FlowPrefKeys.h"
#include "game/flow/GameController.h"
#include "engine/anim/Animation.h"
#include "engine/core/Engine.h"
#include "engine/core/TypeRegistry.h"
#include "engine/data/Texts.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiImage.h"
#include "game/vehicles/Car.h"

#include <algorithm>
#include <cstdio>

namespace Velkaro {
namespace {

using platform::SceneObject;

// Returns null for an empty reference as well as for a template without a Car, so callers need one
// check.
Car* CarOf(const platform::TransformRef& icon) {
  platform::Transform* t = icon.get();
  return t ? t->object().Get<Car>() : nullptr;
}

// Up to 7 significant digits, no trailing zeros: 12 reads "12", 7.5 reads "7.5".
std::string StatText(float value) {
  // The longest result, such as -1.234567e+38, takes 13 characters and the closing zero, so 32 is
  // ample.
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%.7g", double(value));
  return buffer;
}

// Keyboard and gamepad input goes through the button's own click, so it reaches the same handlers
// as a tap.
void ClickIfSet(const platform::Ref<platform::ui::UiButton>& button) {
  if (platform::ui::UiButton* b = button.get()) b->Click();
}

}  // namespace

std::string Types::ShopItem::ShownName() const {
  if (!name.empty()) return name;
  const platform::Transform* icon = itemIcon.get();
  return icon ? icon->object().name() : std::string();
}

// The order matters: ChangeItem compares prices with moneyLeft and divides stats by the scales, so
// both must be ready before it runs.
void VKShop::OnEnabled() {
  if (SceneObject* camera = shopCamera.get()) camera->SetActive(true);
  moneyLeft = platform::Prefs().GetInt(moneyPlayerprefs, moneyLeft);
  ShowMoney();
  if (speedMax == 0 && rotateSpeedMax == 0 && healthMax == 0 && damageMax == 0) ComputeScales();
  // A stored index past the end, say 7 with 5 cars, is brought back to 0 by the ChangeItem call
  // below. A missing key leaves the field's value.
  currentItem = platform::Prefs().GetInt(currentPlayerprefs, currentItem);
  ChangeItem(0);
}

void VKShop::OnStarted() {
  if (items.empty()) return;
  if (!gameController) gameController = platform::GetWorld().FindFirst<GameController>();
  // Handles, not `this`: a button may outlive the shop.
  platform::Ref<VKShop> self(this);
  if (auto* next = buttonNextItem.get()) next->clicked.Add([self] { if (self) self->ChangeItem(1); });
  if (auto* prev = buttonPrevItem.get()) prev->clicked.Add([self] { if (self) self->ChangeItem(-1); });
  if (auto* select = buttonSelectItem.get()) select->clicked.Add([self] { if (self) self->StartRoutine("SelectItem"); });
  if (auto* best = highSoreText.get()) {
    best->SetLocalText(platform::LocalText::OfInteger(platform::Prefs().GetInt(kBestScoreKey, 0)));
  }
}

void VKShop::OnFrame() {
  if (items.empty()) return;
  if (platform::Transform* icon = currentIcon.get()) {
    icon->Rotate({0, itemSpinSpeed * platform::GetClock().delta(), 0}, platform::Space::World);
  }
  // What the shop acts on it claims: the focus neither moves on the browsing push nor clicks again.
  platform::InputState& input = platform::GetInput();
  // The latch closes after a push, so an axis held at 1 steps one car and not one per frame. It
  // opens again when the axis reads 0 or the select button goes up.
  if (!buttonPressed) {
    if (input.Axis(changeItemButton) != 0) input.Claim(changeItemButton);
    if (input.Axis(changeItemButton) > 0) ClickIfSet(buttonNextItem);
    if (input.Axis(changeItemButton) < 0) ClickIfSet(buttonPrevItem);
    if (input.TakeButtonDown(selectItemButton)) ClickIfSet(buttonSelectItem);
    if (input.Axis(changeItemButton) != 0 || input.Button(selectItemButton)) buttonPressed = true;
  } else if (input.Axis(changeItemButton) == 0 || input.ButtonUp(selectItemButton)) {
    buttonPressed = false;
  }
}

void VKShop::OnDisabled() {
  if (SceneObject* camera = shopCamera.get()) camera->SetActive(false);
  if (platform::Transform* icon = currentIcon.get()) {
    // The yaw is saved before the copy goes, so the next enable shows the car at the angle where
    // it stopped.
    itemRotation = icon->eulerAngles().y;
    platform::GetWorld().Destroy(icon->object());
  }
}

void VKShop::ChangeItem(int changeValue) {
  if (items.empty()) return;
  const int last = int(items.size()) - 1;
  // With 5 cars, a step of +1 from index 4 gives 5 and wraps to 0, and -1 from 0 gives -1 and
  // wraps to 4. A larger step past an end also lands on the first or last car, without carrying
  // the remainder.
  currentItem += changeValue;
  if (currentItem > last) {
    currentItem = 0;
  } else if (currentItem < 0) {
    currentItem = last;
  }
  if (platform::Transform* old = currentIcon.get()) {
    itemRotation = old->eulerAngles().y;
    platform::GetWorld().Destroy(old->object());
    // If the new item has no template, currentIcon must not keep referring to the preview just
    // destroyed.
    currentIcon.reset();
  }
  Types::ShopItem& item = items[size_t(currentItem)];
  if (auto* shownName = nameText.get()) shownName->SetText(item.ShownName());
  if (platform::Transform* icon = item.itemIcon.get()) {
    SceneObject& copy = platform::GetWorld().Copy(icon->object(), itemIconPosition, platform::Quat{1, 0, 0, 0});
    copy.transform().SetEulerAngles({0, itemRotation, 0});
    currentIcon = &copy.transform();
    if (auto* animation = copy.Get<platform::anim::Animation>()) animation->Play();
    if (const Car* car = copy.Get<Car>()) ShowStats(*car);
    // The key comes from the copy, so the state can be read only after the copy is made. The
    // item's own lockState is the fallback for a car with nothing stored.
    item.lockState = platform::Prefs().GetInt(CarLockKey(copy), item.lockState);
  }
  if (item.lockState == 1) {
    ShowPrice(platform::LocalText::Pattern("PLAY!"), priceColor);
    // Only an owned car is stored as the current one, so browsing past locked cars leaves the
    // saved choice alone.
    platform::Prefs().SetInt(currentPlayerprefs, currentItem);
  } else {
    // A car out of reach says so by its look alone; pressing buy stays silent.
    ShowPrice(Coins(item.price), moneyLeft >= item.price ? priceColor : unaffordablePriceColor);
  }
}

platform::Routine VKShop::SelectItem() {
  if (currentItem < 0 || size_t(currentItem) >= items.size()) co_return;
  Types::ShopItem& item = items[size_t(currentItem)];
  if (item.lockState == 1) {
    if (GameController* controller = gameController.get()) {
      // The run gets the Car of the template, not of the preview, which is destroyed just below.
      controller->playerObject = CarOf(item.itemIcon);
      controller->StartGame();
    }
    if (platform::Transform* icon = currentIcon.get()) platform::GetWorld().Destroy(icon->object());
    if (SceneObject* camera = shopCamera.get()) camera->SetActive(false);
    object().SetActive(false);
  } else if (moneyLeft >= item.price) {
    platform::Transform* icon = currentIcon.get();
    item.lockState = 1;
    if (icon) platform::Prefs().SetInt(CarLockKey(icon->object()), 1);
    // The check above keeps the balance from going below 0: 1500 coins and a price of 1000 leave
    // 500.
    moneyLeft -= item.price;
    platform::Prefs().SetInt(moneyPlayerprefs, moneyLeft);
    ShowMoney();
    // The effect takes its pose from the preview, so it must be spawned before ChangeItem replaces
    // that copy.
    if (platform::Transform* effect = unlockEffect.get(); effect && icon) {
      platform::GetWorld().Copy(effect->object(), icon->position(), icon->rotation());
    }
    // A step of 0 redraws the same car, which now shows "PLAY!" and becomes the stored current
    // car.
    ChangeItem(0);
  }
}

void VKShop::ShowPrice(platform::LocalText text, const platform::Color& colour) {
  platform::ui::UiText* price = priceText.get();
  if (!price) return;
  price->SetLocalText(std::move(text));
  price->color = colour;
}

// With the default sign the pattern reads "{coins}$", and the amount is filled in as an integer.
platform::LocalText VKShop::Coins(int amount) const {
  return platform::LocalText::Pattern("{coins}" + moneySign).WithInteger("coins", amount);
}

void VKShop::ShowMoney() {
  platform::Transform* holder = moneyText.get();
  if (!holder) return;
  if (auto* text = holder->object().Get<platform::ui::UiText>()) text->SetLocalText(Coins(moneyLeft));
}

// Each scale becomes the highest value among the cars, so the best car in a stat fills that bar.
// OnEnabled skips this when any scale is already set, which lets scene data fix them.
void VKShop::ComputeScales() {
  for (index = 0; index < int(items.size()); ++index) {
    const Car* car = CarOf(items[size_t(index)].itemIcon);
    // An item without a template or a Car adds nothing to the scales.
    if (!car) continue;
    speedMax = std::max(speedMax, car->speed);
    rotateSpeedMax = std::max(rotateSpeedMax, car->rotateSpeed);
    healthMax = std::max(healthMax, car->health);
    damageMax = std::max(damageMax, float(car->damage));
  }
}

// A speed of 30 against a speedMax of 40 fills the bar to 0.75, while the number beside it shows
// the raw 30.
void VKShop::ShowStats(const Car& car) {
  SetBar("Speed", car.speed / speedMax);
  SetBar("RotateSpeed", car.rotateSpeed / rotateSpeedMax);
  SetBar("Health", car.health / healthMax);
  SetBar("Damage", float(car.damage) / damageMax);
  SetNumber("Speed", platform::LocalText::OfNumber(StatText(car.speed)));
  SetNumber("RotateSpeed", platform::LocalText::OfNumber(StatText(car.rotateSpeed)));
  SetNumber("Health", platform::LocalText::OfNumber(StatText(car.health)));
  SetNumber("Damage", platform::LocalText::OfInteger(car.damage));
}

// The "Full" marker only says the bar is shown; the filled image sits on the stat's own object.
void VKShop::SetBar(const std::string& stat, float fill) {
  // The stat name is part of the object path, as in "Base/Stats/Speed/Full", so renaming these
  // objects in the scene stops the bar from updating without any message.
  SceneObject* marker = object().FindChild("Base/Stats/" + stat + "/Full");
  if (!marker || !marker->parent()) return;
  if (auto* bar = marker->parent()->Get<platform::ui::UiImage>()) bar->SetFillAmount(fill);
}

void VKShop::SetNumber(const std::string& stat, platform::LocalText text) {
  SceneObject* holder = object().FindChild("Base/Stats/" + stat + "/Text");
  if (!holder) return;
  if (auto* number = holder->Get<platform::ui::UiText>()) number->SetLocalText(std::move(text));
}

void VKShop::Register() {
  // The lower bound on price matters because buying subtracts it: a negative price would add
  // coins.
  platform::types()
      .AddRecord<Types::ShopItem>("ShopItem")
      .Field("itemIcon", &Types::ShopItem::itemIcon)
      .Field("lockState", &Types::ShopItem::lockState)
      .Field("price", &Types::ShopItem::price, platform::AtLeast<int>{0})
      .Field("name", &Types::ShopItem::name);
  // The operation name "SelectItem" is the one the select button's handler passes to StartRoutine,
  // so the two must change together.
  platform::types()
      .Add<VKShop>("VKShop")
      .Field("gameController", &VKShop::gameController)
      .Field("moneyLeft", &VKShop::moneyLeft)
      .Field("moneyText", &VKShop::moneyText)
      .Field("priceText", &VKShop::priceText)
      .Field("priceColor", &VKShop::priceColor)
      .Field("unaffordablePriceColor", &VKShop::unaffordablePriceColor)
      .Field("highSoreText", &VKShop::highSoreText)
      .Field("nameText", &VKShop::nameText)
      .Field("moneySign", &VKShop::moneySign)
      .Field("moneyPlayerprefs", &VKShop::moneyPlayerprefs)
      .Field("currentItem", &VKShop::currentItem)
      .Field("currentPlayerprefs", &VKShop::currentPlayerprefs)
      .Field("items", &VKShop::items)
      .Field("currentIcon", &VKShop::currentIcon)
      .Field("unlockEffect", &VKShop::unlockEffect)
      .Field("buttonNextItem", &VKShop::buttonNextItem)
      .Field("buttonPrevItem", &VKShop::buttonPrevItem)
      .Field("buttonSelectItem", &VKShop::buttonSelectItem)
      .Field("changeItemButton", &VKShop::changeItemButton)
      .Field("selectItemButton", &VKShop::selectItemButton)
      .Field("buttonPressed", &VKShop::buttonPressed)
      .Field("shopCamera", &VKShop::shopCamera)
      .Field("itemIconPosition", &VKShop::itemIconPosition)
      .Field("itemSpinSpeed", &VKShop::itemSpinSpeed)
      .Field("itemRotation", &VKShop::itemRotation)
      .Field("speedMax", &VKShop::speedMax)
      .Field("rotateSpeedMax", &VKShop::rotateSpeedMax)
      .Field("healthMax", &VKShop::healthMax)
      .Field("damageMax", &VKShop::damageMax)
      .Field("index", &VKShop::index)
      .Op("ChangeItem", &VKShop::ChangeItem)
      .Op("SelectItem", &VKShop::SelectItem);
}

}  // namespace Velkaro
