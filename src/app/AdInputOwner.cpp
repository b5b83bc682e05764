/*
 * Claims input while an overlay card is showing and turns each owned press into a tap on the
 * simulated ad.
 */
#include "app/AdInputOwner.h"

#include "tools/script/AdOverlayView.h"

namespace platform::app {

bool AdInputOwner::OwnsInput() const { return ads_.Overlays().card.has_value(); }

void AdInputOwner::OnOwnedPress(std::string_view button) {
  if (button == "Submit" || button == "Cancel") ads_.TapClose();
}

void AdInputOwner::OnOwnedPointerPress(Vec2 pixel) {
  // Hit-tested once, before a tap can change the overlays, so one press makes at most one tap.
  const script::AdTap tap = script::HitAdOverlays(ads_.Overlays(), pixel);
  if (tap == script::AdTap::Close) ads_.TapClose();
  if (tap == script::AdTap::Through) ads_.TapThrough(int(pixel.x), int(pixel.y));
}

}  // namespace platform::app
