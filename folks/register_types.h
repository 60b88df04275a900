// Registers the folk care types (the folk records, feeder, emotions, bars, the prize chest) and
// their records so that scene files can name them. The app, the scene checker and the tests call it.
#pragma once

namespace fh {

void RegisterFolksTypes();

}  // namespace fh
