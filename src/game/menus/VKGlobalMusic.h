#pragma once
// Keeps one background-music object across scene loads: the first one survives, and each later
// copy (the one in a scene loaded again) removes itself at once.
#include "engine/core/Component.h"

#include <string>

namespace Velkaro {

class VKGlobalMusic : public platform::Component {
public:
  /// Tag of the music objects.
  std::string musicTag = "Music";
  /// A copy whose time is above 0 never makes another one give way; nothing writes it.
  float instanceTime = 0;

  void OnCreated() override;
  void OnStarted() override;

  static void Register();
};

}  // namespace Velkaro
