// The browser's data folder: an in-memory copy of the page's IndexedDB (IDBFS), mounted and read
// in by data_folder.js before the app starts. A change Files flushed is copied out at once; while
// one copy runs, the changes made meanwhile wait for the next, so that writes never queue up more
// than one copy behind them (IDBFS copies only the entries that changed). The page also copies
// out when it is hidden or left, for what Files does not flush (the appended log).
#include <emscripten.h>  // Required for: EM_JS, the bridge to the page's file system

#include "platform/core/detail/persist_change.h"

namespace fh::detail {

namespace {

// clang-format off
EM_JS(void, fh_data_folder_changed, (const char* path), {
  var sync = Module["fhDataFolder"];
  if (!sync || !sync.persist) return;  // not mounted: IndexedDB is missing or refused
  var where = UTF8ToString(path);
  if (where !== sync.mount && where.indexOf(sync.mount + "/") !== 0) return;
  sync.persist();
});
// clang-format on

}  // namespace

void PersistChange(const std::filesystem::path& path) { fh_data_folder_changed(path.c_str()); }

}  // namespace fh::detail
