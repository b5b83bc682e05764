#pragma once
// Commits the preference store at the end of every frame, so a frame's writes land together, and has
// the data folder kept where the platform keeps it (the browser's storage) after each commit that wrote.
// A commit never waits for a lock another process holds: it is tried again the next frame.
#include "app/DataFolder.h"
#include "engine/core/Engine.h"
#include "engine/prefs/PreferenceStore.h"

namespace platform::app {

class PrefsCommitSystem : public EngineSystem {
public:
  void EndFrame() override {
    PreferenceStore& store = Prefs();
    const bool wrote = store.HasPendingChanges();
    if ((wrote || store.locked()) && store.Commit() && wrote) PersistDataFolder();
  }
};

}  // namespace platform::app
