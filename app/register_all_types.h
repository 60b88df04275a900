// Registers every component and record type of the engine and the app with the type registry, so
// that scene files, templates and bound calls can name them. The app and the scene checker call it
// once at start.
#pragma once

namespace fh {
void RegisterAllTypes();
}
