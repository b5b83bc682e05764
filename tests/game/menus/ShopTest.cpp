// The shop: balance and stats on show, browsing with wrap-around, buying, the stored current car,
// the preview's yaw, keyboard browsing and starting a run.
#include "MenuTest.h"

#include "game/flow/GameController.h"
#include "game/flow/VKSpawnAroundObject.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"
#include "engine/ui/UiImage.h"
#include "engine/ui/UiText.h"
#include "game/menus/VKShop.h"
#include "game/vehicles/Car.h"

namespace {

using platform::Prefs;
using platform::ui::UiButton;
using platform::ui::UiImage;
using platform::ui::UiText;
using Velkaro::VKShop;

// Checks the shop panel against the preferences, the texts on screen and the preview model.
// Preferences are set before the shop opens, buttons are clicked directly, and the result is read
// from both text and storage. A preview's name ends in " copy", and that same name is the key
// under which ownership of the car is stored. Browsing changes the preview, while the stored
// current car moves only to a car that is owned.
class ShopTest : public menus_test::MenuTest {
protected:
  // Loads the shop scene with `money` coins stored and runs its first frame.
  VKShop& OpenShop(int money = 0) {
    // Stored before the scene loads, because the shop reads the balance when it opens.
    Prefs().SetInt("Money", money);
    // A non-fatal check, since a fatal gtest assertion cannot be used in a function that returns a
    // value.
    EXPECT_TRUE(engine().scenes().LoadNow("Shop"));
    Frames(1);
    return Get<VKShop>("Shop");
  }
  VKShop& shop() { return Get<VKShop>("Shop"); }
  std::string Shown() { return shop().currentIcon ? shop().currentIcon->object().name() : "(none)"; }
  std::string Text(std::string_view path) { return Get<UiText>(path).text; }
  void Click(std::string_view button) { Get<UiButton>(button).Click(); }
  float Yaw() { return shop().currentIcon->eulerAngles().y; }
};

TEST_F(ShopTest, EnablingShowsBalanceBestScoreAndTheStatsOfTheStoredCar) {
  Prefs().SetInt("BestScore", 42);
  VKShop& shop = OpenShop(250);
  EXPECT_EQ(Text("Money"), "250$");
  EXPECT_EQ(Text("Best"), "42");
  EXPECT_EQ(Text("Price"), "PLAY!");
  EXPECT_TRUE(At("ShopCamera").activeSelf());
  // Scales are the greatest values over all three cars.
  EXPECT_FLOAT_EQ(shop.speedMax, 20);
  EXPECT_FLOAT_EQ(shop.rotateSpeedMax, 200);
  EXPECT_FLOAT_EQ(shop.healthMax, 10);
  EXPECT_FLOAT_EQ(shop.damageMax, 3);
  EXPECT_EQ(Shown(), "CarA copy");
  // A speed of 10 out of the greatest, 20, fills half the bar.
  EXPECT_FLOAT_EQ(Get<UiImage>("Shop/Base/Stats/Speed").fillAmount(), 0.5f);
  EXPECT_FLOAT_EQ(Get<UiImage>("Shop/Base/Stats/RotateSpeed").fillAmount(), 1);
  EXPECT_FLOAT_EQ(Get<UiImage>("Shop/Base/Stats/Speed/Full").fillAmount(), 1) << "the marker is not the bar";
  // Damage 1 out of 3 would fill a third; with no Full child under it, the bar keeps its 1.
  EXPECT_FLOAT_EQ(Get<UiImage>("Shop/Base/Stats/Damage").fillAmount(), 1) << "no marker: the bar is left alone";
  EXPECT_EQ(Text("Shop/Base/Stats/Speed/Text"), "10");
  EXPECT_EQ(Text("Shop/Base/Stats/Damage/Text"), "1");

  Click("Prev");  // CarC: 7.5 health, a fractional stat
  EXPECT_EQ(Text("Shop/Base/Stats/Health/Text"), "7.5");
  EXPECT_FLOAT_EQ(Get<UiImage>("Shop/Base/Stats/Health").fillAmount(), 0.75f);
  EXPECT_EQ(Text("Price"), "1000$");
}

TEST_F(ShopTest, BrowsingWrapsAroundBothWaysAndMendsAStoredIndex) {
  // An index past the end opens on the first car and a negative one on the last. So 7 shows CarA
  // and Next gives CarB, while -1 shows CarC and Prev gives CarB.
  struct Case {
    int stored;
    const char* button;
    const char* shownAtOpen;
    const char* shownAfter;
  } cases[] = {
      {2, "Next", "CarC copy", "CarA copy"},
      {0, "Prev", "CarA copy", "CarC copy"},
      {7, "Next", "CarA copy", "CarB copy"},
      {-1, "Prev", "CarC copy", "CarB copy"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.stored);
    // Each case starts from empty preferences, so an index from the case before cannot leak in.
    platform::InstallPrefs(platform::PreferenceStore::InMemory());
    Prefs().SetInt("CurrentCar", c.stored);
    OpenShop();
    EXPECT_EQ(Shown(), c.shownAtOpen);
    Click(c.button);
    EXPECT_EQ(Shown(), c.shownAfter);
    // The count waits a frame, so that removal of the old preview has finished.
    Frames(1);
    EXPECT_EQ(CountNamed("CarA copy") + CountNamed("CarB copy") + CountNamed("CarC copy"), 1)
        << "each browse step replaces the preview";
  }
}

TEST_F(ShopTest, StoredCurrentCarFollowsOwnedCarsOnly) {
  Prefs().SetInt("CarC copy", 1);  // bought in an earlier session
  OpenShop();
  // The fallback of -1 tells a stored 0 from a missing key: opening has written the index.
  EXPECT_EQ(Prefs().GetInt("CurrentCar", -1), 0);
  Click("Next");  // CarB, locked
  EXPECT_EQ(Text("Price"), "250$");
  EXPECT_EQ(Prefs().GetInt("CurrentCar", -1), 0);
  Click("Next");  // CarC, owned by its stored lock state
  EXPECT_EQ(Text("Price"), "PLAY!");
  EXPECT_EQ(Prefs().GetInt("CurrentCar", -1), 2);
}

TEST_F(ShopTest, BuyingWithExactlyThePriceUnlocksTheCarAndLeavesNothing) {
  OpenShop(250);
  Click("Next");
  ASSERT_EQ(Shown(), "CarB copy");
  EXPECT_EQ(Get<UiText>("Price").color, shop().priceColor) << "exactly the price buys it";
  platform::Vec3 previewAt = shop().currentIcon->position();
  Click("Select");
  EXPECT_EQ(Prefs().GetInt("Money", -1), 0);
  EXPECT_EQ(Text("Money"), "0$");
  EXPECT_EQ(Prefs().GetInt("CarB copy", 0), 1);
  EXPECT_EQ(Text("Price"), "PLAY!");
  EXPECT_EQ(Prefs().GetInt("CurrentCar", -1), 1);
  platform::SceneObject* effect = world().FindByTag("Effect");
  ASSERT_NE(effect, nullptr);
  EXPECT_EQ(effect->name(), "Sparkle copy");
  EXPECT_EQ(effect->transform().position(), previewAt);
  EXPECT_TRUE(At("Shop").activeSelf()) << "buying does not start a run";
}

TEST_F(ShopTest, TooFewCoinsRefuseThePurchaseSilently) {
  OpenShop(999);
  Click("Prev");
  ASSERT_EQ(Shown(), "CarC copy");
  EXPECT_EQ(Get<UiText>("Price").color, shop().unaffordablePriceColor) << "a coin short looks out of reach";
  Click("Select");
  EXPECT_EQ(Prefs().GetInt("Money", -1), 999);
  EXPECT_EQ(Text("Money"), "999$");
  // A refusal must write nothing, not even a 0.
  EXPECT_FALSE(Prefs().HasKey("CarC copy"));
  EXPECT_EQ(Text("Price"), "1000$");
  EXPECT_EQ(Get<UiText>("Price").color, shop().unaffordablePriceColor);
  EXPECT_EQ(world().FindByTag("Effect"), nullptr);
}

TEST_F(ShopTest, PreviewKeepsItsYawAcrossBrowsingAndReopening) {
  OpenShop();
  Seconds(0.5f);
  const float turned = Yaw();
  // Half a second at 100 degrees a second gives 50; the margin covers the frame run on opening and
  // the rounding to whole frames.
  EXPECT_NEAR(turned, 50, 2) << "100 degrees per second";
  Click("Next");
  // Read with no frame in between, so the new preview must have taken the angle over at once.
  EXPECT_NEAR(Yaw(), turned, 1e-3);
  At("Shop").SetActive(false);
  EXPECT_FALSE(At("ShopCamera").activeSelf());
  Frames(1);
  EXPECT_EQ(CountNamed("CarB copy"), 0) << "closing removes the preview";
  At("Shop").SetActive(true);
  EXPECT_EQ(Shown(), "CarA copy") << "a locked car is not stored as current";
  EXPECT_NEAR(Yaw(), turned, 1e-3);
}

// The axis acts on its change from rest, so it has to return to 0 for a frame before the next push
// counts. The three pushes go from CarA to CarB, on to CarC and back to CarB.
TEST_F(ShopTest, OnePushOfTheAxisMovesOneCar) {
  OpenShop();
  platform::InputState& input = engine().input();
  input.SetAxis("Horizontal", 1);
  Frames(5);
  EXPECT_EQ(Shown(), "CarB copy") << "holding does not repeat";
  input.SetAxis("Horizontal", 0);
  Frames(1);
  input.SetAxis("Horizontal", 1);
  Frames(3);
  EXPECT_EQ(Shown(), "CarC copy");
  input.SetAxis("Horizontal", 0);
  Frames(1);
  input.SetAxis("Horizontal", -1);
  Frames(3);
  EXPECT_EQ(Shown(), "CarB copy");
}

TEST_F(ShopTest, SelectingAnOwnedCarStartsARunWithItsTemplate) {
  Prefs().SetInt("Money", 0);
  // Loaded without OpenShop, which would also run the frame that activates the shop before a
  // controller exists.
  ASSERT_TRUE(engine().scenes().LoadNow("Shop"));
  // Made before the shop's first activation, which looks the controller up by type.
  platform::SceneObject& holder = world().Create("Controller");
  holder.Add<Velkaro::VKSpawnAroundObject>();
  auto& controller = holder.Add<Velkaro::GameController>();
  Frames(1);
  ASSERT_EQ(shop().gameController.get(), &controller);
  Click("Select");
  EXPECT_TRUE(controller.gameStarted);
  ASSERT_TRUE(controller.playerObject);
  EXPECT_EQ(controller.playerObject->object().name(), "CarA copy");
  // The preview and the player's car share a name, so the tag is what marks this one as the
  // player's.
  EXPECT_EQ(controller.playerObject->object().tag(), "Player");
  EXPECT_FALSE(At("Shop").activeSelf());
  EXPECT_FALSE(At("ShopCamera").activeSelf());
  Frames(1);
  EXPECT_EQ(CountNamed("CarA copy"), 1) << "the preview is gone, the player's car stays";
}

TEST_F(ShopTest, AnEmptyListShowsOnlyTheBalance) {
  Prefs().SetInt("Money", 30);
  platform::SceneObject& money = world().Create("Money");
  auto& text = money.Add<UiText>();
  auto& best = world().Create("Best").Add<UiText>();
  platform::SceneObject& panel = world().Create("Shop");
  // Kept inactive until its fields are set, because activation is when the shop fills in its
  // texts.
  panel.SetActive(false);
  auto& empty = panel.Add<VKShop>();
  empty.moneyText = &money.transform();
  empty.highSoreText = &best;
  panel.SetActive(true);
  Frames(2);
  EXPECT_EQ(text.text, "30$");
  EXPECT_EQ(best.text, "") << "the best score is not shown";
  // With no cars there is nothing to wrap around: browsing and selecting both leave the index at 0
  // and make no preview.
  empty.ChangeItem(1);
  empty.StartRoutine("SelectItem");
  EXPECT_EQ(empty.currentItem, 0);
  EXPECT_FALSE(empty.currentIcon);
}

}  // namespace
