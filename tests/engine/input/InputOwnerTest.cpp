// An owner of the input (a full-screen ad) takes every press while it owns it and lets nothing stick:
// what was held before is released as usual, and an axis moved meanwhile arrives when it lets go.
#include "engine/input/InputState.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace platform {
namespace {

struct RecordingOwner : InputOwner {
  bool owns = false;
  std::vector<std::string> presses;
  bool OwnsInput() const override { return owns; }
  void OnOwnedPress(std::string_view button) override { presses.emplace_back(button); }
};

TEST(InputOwner, TakesPressesAsTheirButtonsAndLetsReleasesAndLaterAxesThrough) {
  InputState input;
  RecordingOwner owner;
  input.SetOwner(&owner);
  input.PressKey(Key::Left);
  input.BeginFrame();
  ASSERT_TRUE(input.KeyHeld(Key::Left));

  owner.owns = true;
  input.PressKey(Key::Enter);
  input.PressKey(Key::Down);
  input.PressButton("Cancel");
  input.PressPointer();
  input.SetAxis("Horizontal", 0.8f);
  input.ReleaseKey(Key::Left);
  input.BeginFrame();
  EXPECT_EQ(owner.presses, (std::vector<std::string>{"Submit", "Cancel"})) << "Down is bound to no button";
  EXPECT_FALSE(input.ButtonDown("Submit") || input.ButtonDown("Cancel") || input.KeyDown(Key::Down) || input.PointerDown());
  EXPECT_FALSE(input.KeyHeld(Key::Left)) << "a key held before is let go";
  EXPECT_EQ(input.Axis("Horizontal"), 0) << "the stick waits";

  owner.owns = false;
  input.ReleaseKey(Key::Enter);
  input.BeginFrame();
  EXPECT_FLOAT_EQ(input.Axis("Horizontal"), 0.8f);
  EXPECT_FALSE(input.KeyHeld(Key::Enter) || input.ButtonUp("Submit")) << "a taken press has no release of its own";
  input.PressKey(Key::Enter);
  input.BeginFrame();
  EXPECT_TRUE(input.ButtonDown("Submit")) << "the game has its keys back";
}

}  // namespace
}  // namespace platform
