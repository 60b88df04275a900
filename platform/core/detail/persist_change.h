// PersistChange: where a flushed file is not yet kept, make it so.
//
// Files (files.cpp) calls it once a change it made under `path` stands and is flushed: a write,
// a new file, a move, a finished stream, a removal or a rename. On the desktop the flush itself
// kept the change (data_folder_sync.cpp does nothing more). In the browser the data folder is an
// in-memory copy of the page's IndexedDB (IDBFS, mounted and read in before the app starts), and
// the change is copied out to IndexedDB at once, so that it survives a reload and a closed tab
// (web/data_folder_sync.cpp).
#pragma once

#include <filesystem>

namespace fh::detail {

void PersistChange(const std::filesystem::path& path);

}  // namespace fh::detail
