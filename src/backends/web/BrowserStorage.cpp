#include "app/DataFolder.h"

#include <emscripten.h>

namespace platform::app {
namespace {

// The page's host script mounts the data folder on IndexedDB and supplies the copy (WebHost.js).
EM_JS(void, CopyDataFolderToPageStorage, (), {
  if (Module["velkaroPersist"]) Module["velkaroPersist"]();
});

}  // namespace

void PersistDataFolder() { CopyDataFolderToPageStorage(); }

}  // namespace platform::app
