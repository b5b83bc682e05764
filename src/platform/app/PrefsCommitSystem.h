#pragma once
// Commits the preference store at the end of every frame, so a frame's writes land together.
#include "platform/core/Engine.h"
#include "platform/prefs/PreferenceStore.h"

namespace platform::app {

class PrefsCommitSystem : public EngineSystem {
public:
  void EndFrame() override { Prefs().Commit(); }
};

}  // namespace platform::app
