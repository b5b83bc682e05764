#include "app/AdInputOwner.h"

namespace platform::app {

bool AdInputOwner::OwnsInput() const { return ads_.Overlays().card.has_value(); }

void AdInputOwner::OnOwnedPress(std::string_view button) {
  if (button == "Submit" || button == "Cancel") ads_.TapClose();
}

}  // namespace platform::app
