// The window's events as the engine's input, and presses on ad overlays kept from the game.
#include "tools/script/AdOverlayView.h"
#include "app/AdInputOwner.h"
#include "app/WindowInput.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <thread>
#include <vector>

using namespace platform;
using namespace platform::render;
using script::AdTap;
using app::WindowInput;

namespace {

constexpr glm::ivec2 kViewport{800, 600};

// Declaration order matters: window is built from a reference to input and from callbacks that
// write to focus and closes, so those members have to exist first. The callbacks capture this, so
// a Feed has to stay where it was built.
struct Feed {
  InputState input;
  std::vector<bool> focus;
  int closes = 0;
  WindowInput window{input, {.onFocusChanged = [this](bool f) { focus.push_back(f); }, .onClose = [this] { ++closes; }}};

  /// Feeds the events as one frame's worth and applies them.
  void Frame(std::initializer_list<DeviceEvent> events) {
    for (const DeviceEvent& e : events) window.Handle(e);
    input.BeginFrame();
  }
};

TEST(WindowInput, KeysReachTheEngineOnceEachThroughItsBindings) {
  Feed feed;
  feed.Frame({KeyEvent{Key::Left, true}});
  EXPECT_TRUE(feed.input.KeyDown(Key::Left));
  EXPECT_EQ(feed.input.Axis("Horizontal"), -1);
  // The repeat (third field true) and the release arrive in one frame. The release decides the
  // outcome: KeyUp is reported and the axis returns from -1 to 0.
  feed.Frame({KeyEvent{Key::Left, true, true}, KeyEvent{Key::Left, false}});
  EXPECT_TRUE(feed.input.KeyUp(Key::Left)) << "a repeat neither presses again nor holds the key";
  EXPECT_EQ(feed.input.Axis("Horizontal"), 0);

  feed.Frame({KeyEvent{Key::Enter, true}});
  EXPECT_TRUE(feed.input.ButtonDown("Submit"));
  feed.Frame({KeyEvent{Key::Escape, true}});
  EXPECT_TRUE(feed.input.ButtonDown("Cancel"));
  feed.Frame({KeyEvent{Key::LeftAlt, true}});
  EXPECT_TRUE(feed.input.KeyHeld(Key::LeftAlt));
  feed.Frame({KeyEvent{Key::Unknown, true}});
  EXPECT_FALSE(feed.input.KeyHeld(Key::Unknown)) << "a key the device could not name is dropped";
}

TEST(WindowInput, TheMouseIsPointerZeroAndOnlyItsLeftButtonPresses) {
  Feed feed;
  // The press carries its own position, and the later event wins: the move puts the pointer at
  // (10, 20), then the press puts it at (12, 22).
  feed.Frame({MouseMoveEvent{{10, 20}}, MouseButtonEvent{MouseButton::Left, true, {12, 22}}});
  EXPECT_TRUE(feed.input.PointerDown(kMousePointer));
  EXPECT_EQ(feed.input.pointerPosition(kMousePointer), Vec2(12, 22));
  // The left button is still down from the frame before, so letting go of the right one must not
  // end that press.
  feed.Frame({MouseButtonEvent{MouseButton::Right, false, {0, 0}}});
  EXPECT_TRUE(feed.input.PointerHeld(kMousePointer)) << "only the left button is the pointer";
  feed.Frame({MouseButtonEvent{MouseButton::Left, false, {30, 40}}});
  EXPECT_TRUE(feed.input.PointerUp(kMousePointer));
  EXPECT_EQ(feed.input.pointerPosition(kMousePointer), Vec2(30, 40));
}

// Fingers take the lowest free pointer id and keep it until they lift, whatever the device calls them;
// neither the mouse nor another finger moves or lets go of them.
TEST(WindowInput, EveryFingerIsAPointerOfItsOwn) {
  Feed feed;
  // Ids follow the order of arrival, not the device's numbers: finger 70 becomes pointer 1 and
  // finger 8 becomes pointer 2, since pointer 0 belongs to the mouse.
  feed.Frame({TouchEvent{70, TouchPhase::Down, {100, 100}}, TouchEvent{8, TouchPhase::Down, {500, 500}}});
  EXPECT_TRUE(feed.input.PointerDown(1) && feed.input.PointerDown(2));
  EXPECT_FALSE(feed.input.PointerHeld(kMousePointer)) << "a finger is not the mouse";
  EXPECT_EQ(feed.input.pointerPosition(1), Vec2(100, 100));
  EXPECT_EQ(feed.input.pointerPosition(2), Vec2(500, 500));

  // Three pointers change within one frame. The lift of finger 70 also updates its position, so
  // pointer 1 ends at (120, 100), where it was let go, rather than at (100, 100), where it landed.
  feed.Frame({TouchEvent{8, TouchPhase::Move, {510, 510}}, MouseMoveEvent{{640, 360}},
              MouseButtonEvent{MouseButton::Left, true, {640, 360}}, TouchEvent{70, TouchPhase::Up, {120, 100}}});
  EXPECT_TRUE(feed.input.PointerUp(1));
  EXPECT_EQ(feed.input.pointerPosition(1), Vec2(120, 100));
  EXPECT_TRUE(feed.input.PointerHeld(2));
  EXPECT_EQ(feed.input.pointerPosition(2), Vec2(510, 510));
  EXPECT_TRUE(feed.input.PointerDown(kMousePointer)) << "the mouse presses while fingers are down";

  // Finger 8 still holds pointer 2, so 1 is the lowest free id. The second down for finger 9 is
  // ignored whole: it takes no further pointer and does not move the first to (1, 1).
  feed.Frame({TouchEvent{9, TouchPhase::Down, {300, 300}}, TouchEvent{9, TouchPhase::Down, {1, 1}}});
  EXPECT_TRUE(feed.input.PointerDown(1)) << "the freed id goes to the next finger";
  EXPECT_EQ(feed.input.pointerPosition(1), Vec2(300, 300)) << "a repeated down is no new finger";
  feed.Frame({TouchEvent{12345, TouchPhase::Move, {0, 0}}, TouchEvent{12345, TouchPhase::Up, {0, 0}}});
  EXPECT_TRUE(feed.input.PointerHeld(1) && feed.input.PointerHeld(2)) << "an unknown finger's lift lets go of nothing";
}

TEST(WindowInput, AnEleventhFingerIsLeftOutAndLosingTheFocusLiftsEveryFinger) {
  Feed feed;
  // This feeds kPointerCount fingers although only ids 1 to kPointerCount - 1 are open to them.
  // The last finger therefore finds no free id, and it must not fall back on the mouse's pointer
  // 0.
  for (int64_t finger = 0; finger < kPointerCount; ++finger) {
    feed.window.Handle(TouchEvent{finger, TouchPhase::Down, {float(finger), 0}});
  }
  feed.input.BeginFrame();
  for (int pointer = 1; pointer < kPointerCount; ++pointer) EXPECT_TRUE(feed.input.PointerDown(pointer)) << pointer;
  EXPECT_FALSE(feed.input.PointerHeld(kMousePointer)) << "the eleventh finger takes no pointer";

  // No finger sends a lift here. The focus loss alone has to produce the PointerUp of every finger
  // pointer.
  feed.Frame({FocusEvent{false}});
  for (int pointer = 1; pointer < kPointerCount; ++pointer) EXPECT_TRUE(feed.input.PointerUp(pointer)) << pointer;
  // Finger 3 was forgotten with the focus, so its late lift matches nothing. Finger 20 then gets
  // pointer 1, which shows that the earlier fingers no longer hold their ids.
  feed.Frame({TouchEvent{3, TouchPhase::Up, {0, 0}}, TouchEvent{20, TouchPhase::Down, {5, 5}}});
  EXPECT_TRUE(feed.input.PointerDown(1)) << "after the focus came back fingers start afresh";
}

TEST(WindowInput, ThePlatformsBackTapsCancelWithoutAKeyboard) {
  Feed feed;
  // Set to false beforehand so that the last check can tell that the back event did not count as a
  // sign of a keyboard.
  feed.input.SetKeyboardLikely(false);
  feed.Frame({BackEvent{}});
  // The press and the release both fall in this frame, so ButtonDown is true while Button, the
  // held state, is already false.
  EXPECT_TRUE(feed.input.ButtonDown(kCancelButton));
  EXPECT_FALSE(feed.input.Button(kCancelButton)) << "released in the same frame";
  EXPECT_FALSE(feed.input.KeyboardLikely());
}

TEST(WindowInput, GamepadsSteerAndPressTheVirtualButtons) {
  Feed feed;
  // Each step starts from the state the earlier ones left, so the order of the table is part of
  // the test.
  struct Step {
    DeviceEvent event;
    float horizontal;
    float vertical;  // up positive: the stick's y runs down
  };
  // Contributions are summed over the pads and then clamped. With pad 1's DpadLeft at -1 and pad
  // 2's stick at -0.5 the sum is -1.5, which reads as -1. Once DpadLeft is released, the stick's
  // -0.5 shows again. Disconnecting pad 2 clears both its stick and its DpadDown, so both axes end
  // at 0.
  const Step steps[] = {
      {GamepadAxisEvent{1, GamepadAxis::LeftX, 0.6f}, 0.6f, 0},
      {GamepadAxisEvent{1, GamepadAxis::LeftX, 0.1f}, 0.0f, 0},   // inside the dead zone
      {GamepadAxisEvent{1, GamepadAxis::LeftY, 0.9f}, 0.0f, -0.9f},  // up and down do not steer
      {GamepadAxisEvent{1, GamepadAxis::LeftY, 0}, 0.0f, 0},
      {GamepadButtonEvent{1, GamepadButton::DpadUp, true}, 0.0f, 1},
      {GamepadButtonEvent{1, GamepadButton::DpadUp, false}, 0.0f, 0},
      {GamepadButtonEvent{1, GamepadButton::DpadLeft, true}, -1.0f, 0},
      {GamepadAxisEvent{2, GamepadAxis::LeftX, -0.5f}, -1.0f, 0},  // a second pad adds, clamped
      {GamepadButtonEvent{1, GamepadButton::DpadLeft, false}, -0.5f, 0},
      {GamepadButtonEvent{2, GamepadButton::DpadDown, true}, -0.5f, -1},
      {GamepadConnectionEvent{2, false}, 0.0f, 0},
  };
  for (const Step& step : steps) {
    feed.Frame({step.event});
    EXPECT_FLOAT_EQ(feed.input.Axis("Horizontal"), step.horizontal);
    EXPECT_FLOAT_EQ(feed.input.Axis("Vertical"), step.vertical);
  }

  // South is not released in the steps that follow, so Submit can only drop when pad 1
  // disconnects.
  feed.Frame({GamepadButtonEvent{1, GamepadButton::South, true}});
  EXPECT_TRUE(feed.input.ButtonDown("Submit"));
  // East and Start both drive Cancel. The button stays held until the last of them is let go.
  feed.Frame({GamepadButtonEvent{1, GamepadButton::East, true}, GamepadButtonEvent{1, GamepadButton::Start, true}});
  EXPECT_TRUE(feed.input.ButtonDown("Cancel"));
  feed.Frame({GamepadButtonEvent{1, GamepadButton::East, false}});
  EXPECT_TRUE(feed.input.Button("Cancel")) << "start still holds it";
  feed.Frame({GamepadConnectionEvent{1, false}});
  EXPECT_FALSE(feed.input.Button("Cancel")) << "a pad that leaves lets go of what it held";
  EXPECT_FALSE(feed.input.Button("Submit"));
}

// A replay records every axis event: a resting phone's jitter must not make one of every frame.
TEST(WindowInput, TheTiltReachesItsAxisInQuarterDegreesAndOnlyWhenItChanges) {
  // Counts the applied events that carry the tilt axis's name; the comparison adds 1 or 0. It is
  // declared before the feed and so outlives the input that observes it.
  struct Count : InputObserver {
    int tilts = 0;
    void OnInputApplied(const InputEvent& e) override { tilts += e.name == kTiltAxis; }
  } count;
  Feed feed;
  feed.input.SetObserver(&count);
  EXPECT_FALSE(feed.input.AxisReported(kTiltAxis));
  struct Step {
    float degrees;
    float axis;  // a part of a quarter turn
    int events;  // so far
  };
  // Degrees are rounded to the nearest quarter and divided by 90: 10.1, 10.02 and 9.9 all round to
  // 10, so only the first makes an event. -22.4 rounds to -22.5 and gives -0.25. 200 is limited to
  // a full 1.
  const Step steps[] = {
      {10.1f, 10 / 90.0f, 1}, {10.02f, 10 / 90.0f, 1}, {9.9f, 10 / 90.0f, 1},  // jitter within a quarter degree
      {-22.4f, -22.5f / 90, 2}, {200, 1, 3},                                    // beyond a quarter turn: full
  };
  for (const Step& step : steps) {
    feed.Frame({TiltEvent{step.degrees}});
    EXPECT_FLOAT_EQ(feed.input.Axis(kTiltAxis), step.axis) << step.degrees;
    EXPECT_EQ(count.tilts, step.events) << step.degrees;
  }
  EXPECT_TRUE(feed.input.AxisReported(kTiltAxis));
}

TEST(WindowInput, LosingTheFocusLetsGoOfEverythingAndTellsTheGame) {
  Feed feed;
  // A key, a mouse button, a pad button and a stick are all active at once. None of them gets a
  // release event, so the checks after the focus loss hold only if the loss itself resets each
  // kind.
  feed.Frame({KeyEvent{Key::D, true}, MouseButtonEvent{MouseButton::Left, true, {5, 5}},
              GamepadButtonEvent{0, GamepadButton::South, true}, GamepadAxisEvent{0, GamepadAxis::LeftX, 1}});
  ASSERT_EQ(feed.input.Axis("Horizontal"), 1);
  feed.Frame({FocusEvent{false}});
  EXPECT_FALSE(feed.input.KeyHeld(Key::D));
  EXPECT_FALSE(feed.input.PointerHeld());
  EXPECT_FALSE(feed.input.Button("Submit"));
  EXPECT_EQ(feed.input.Axis("Horizontal"), 0);
  feed.Frame({FocusEvent{true}, CloseEvent{}});
  EXPECT_EQ(feed.focus, (std::vector<bool>{false, true}));
  EXPECT_EQ(feed.closes, 1);
}

// A rewarded card over the whole viewport. Its close button spans x 700 to 760 and y 20 to 80,
// which the hit positions in the tests rely on.
kits::AdOverlays CardUp() {
  kits::CardOverlay card;
  card.kind = kits::CardKind::RewardedVideo;
  card.label = "Test Ad: rewarded video";
  card.remainingSeconds = 2.5;
  card.safeArea = {0, 0, kViewport.x, kViewport.y};
  card.closeRect = {700, 20, 60, 60};
  kits::AdOverlays overlays;
  overlays.card = card;
  return overlays;
}

TEST(AdOverlayView, PressesLandOnTheCardItsCloseButtonOrABanner) {
  kits::AdOverlays banner;
  banner.banners.push_back({"banner-unit", {100, 550, 600, 50}, "Test Ad: banner"});
  const Vec2 onClose{730, 50};

  struct Case {
    const char* what;
    kits::AdOverlays overlays;
    Vec2 at;
    AdTap expected;
  };
  // The near misses sit one pixel outside an edge: x 699 against the button's left edge at 700,
  // and y 549 against the banner's top at 550. A card takes every other press as Through, while
  // beside a banner the press is Missed and stays with the game.
  const Case cases[] = {
      {"card, close button", CardUp(), onClose, AdTap::Close},
      {"card, just left of its close button", CardUp(), {699, 50}, AdTap::Through},
      {"card, elsewhere", CardUp(), {10, 590}, AdTap::Through},
      {"banner", banner, {400, 575}, AdTap::Through},
      {"just above the banner", banner, {400, 549}, AdTap::Missed},
      {"nothing up", {}, onClose, AdTap::Missed},
  };
  for (const Case& c : cases) EXPECT_EQ(script::HitAdOverlays(c.overlays, c.at), c.expected) << c.what;
}

TEST(AdOverlayView, ACardCoversTheWholeFrame) {
  ScreenLayer screen;
  script::DrawAdOverlays(CardUp(), screen, kViewport, nullptr);
  const ScreenGeometry geometry = screen.Build();
  ASSERT_FALSE(geometry.vertices.empty());
  // The bounds start inverted so that the first vertex replaces both. After the loop they are the
  // smallest box around everything drawn, which must be exactly (0, 0) to (800, 600).
  glm::vec2 low{1e9f}, high{-1e9f};
  for (const ScreenVertex& v : geometry.vertices) {
    low = glm::min(low, v.position);
    high = glm::max(high, v.position);
  }
  EXPECT_EQ(low, glm::vec2(0, 0));
  EXPECT_EQ(high, glm::vec2(kViewport));
  EXPECT_GE(geometry.vertices.front().color.a, 0.9f) << "the game barely shows through";
}

// Waits for `done`, as the simulator answers on a thread of its own.
template <class Done>
bool Eventually(Done done) {
  // Gives up after 500 waits of 10 ms, about five seconds. The condition is asked once more for
  // the result, so it must be fine to call repeatedly.
  for (int i = 0; i < 500 && !done(); ++i) std::this_thread::sleep_for(std::chrono::milliseconds(10));
  return done();
}

// Keeps the kinds of the events the input step applies, as a recording does.
class RecordingObserver : public InputObserver {
public:
  // Keeps a reference, so the caller's vector must outlive the observer and can be cleared between
  // stages.
  explicit RecordingObserver(std::vector<InputEventKind>& seen) : seen_(seen) {}
  void OnInputApplied(const InputEvent& event) override { seen_.push_back(event.kind); }

private:
  std::vector<InputEventKind>& seen_;
};

// The full-screen ad's taps reach it through the input step, so a recording keeps them and its replay
// closes the ad where the player did.
TEST(WindowInput, APressOnAnAdGoesToTheSimulatorNotTheGame) {
  kits::AdsSimulatorSettings settings;
  // Without the simulated delays, the waits below last only as long as the simulator's thread
  // needs to answer.
  settings.loadSeconds = 0;
  settings.initSeconds = 0;
  kits::SimulatedAdsSdk ads(settings);
  ads.SetScreen({kViewport.x, kViewport.y, 160});
  InputState input;
  app::AdInputOwner owner(ads);
  input.SetOwner(&owner);
  std::vector<InputEventKind> seen;
  RecordingObserver observer(seen);
  input.SetObserver(&observer);
  WindowInput window(input, {.ads = &ads});
  auto interstitial = ads.CreateInterstitial("inter-unit");
  // Atomic because the handler may run on the simulator's thread while the test polls it.
  std::atomic<bool> left = false;
  interstitial->events.leavingApplication.Attach([&left] { left = true; });
  interstitial->Load(kits::AdRequest::Builder().Build());
  // Loading and showing both finish later on, so each is waited for: Show needs a loaded ad, and
  // the taps need a card that is already up.
  ASSERT_TRUE(Eventually([&] { return interstitial->IsLoaded(); }));
  interstitial->Show();
  ASSERT_TRUE(Eventually([&] { return ads.Overlays().card.has_value(); }));

  // Press and release are queued together and take effect in BeginFrame, where the tap goes to the
  // ad instead of the game.
  window.Handle(MouseButtonEvent{MouseButton::Left, true, {20, 580}});
  window.Handle(MouseButtonEvent{MouseButton::Left, false, {20, 580}});
  input.BeginFrame();
  EXPECT_FALSE(input.PointerDown() || input.PointerUp()) << "the game never saw the tap";
  EXPECT_TRUE(Eventually([&] { return left.load(); })) << "a tap on the card goes through it";
  EXPECT_TRUE(ads.Overlays().card.has_value());

  // Copied before the tap, because the card that holds the rectangle is gone afterwards. Adding 2
  // to each coordinate lands just inside its top left corner.
  const kits::PixelRect close = ads.Overlays().card->closeRect;
  // Forgets the mouse tap, so that a PointerPress found below can only come from the finger.
  seen.clear();
  window.Handle(TouchEvent{3, TouchPhase::Down, {float(close.x + 2), float(close.y + 2)}});
  window.Handle(TouchEvent{3, TouchPhase::Up, {float(close.x + 2), float(close.y + 2)}});
  input.BeginFrame();
  EXPECT_FALSE(ads.Overlays().card.has_value()) << "the close button closes the card";
  EXPECT_NE(std::find(seen.begin(), seen.end(), InputEventKind::PointerPress), seen.end()) << "a recording sees the tap";
  // Finger 3 would have become pointer 1, the lowest id open to a finger.
  EXPECT_FALSE(input.PointerDown(1)) << "the game never saw the finger that closed it";

  // The same point as the first tap, so the only difference is that the card has closed.
  window.Handle(MouseButtonEvent{MouseButton::Left, true, {20, 580}});
  input.BeginFrame();
  EXPECT_TRUE(input.PointerDown()) << "with the card gone, presses reach the game again";
}

}  // namespace
