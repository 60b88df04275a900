// Registers every component type and data record of the app framework with the type registry, so
// that scene files can name them. The app, the scene checker and the framework's tests call it.
#pragma once

namespace fh {

void RegisterFrameworkTypes();

}  // namespace fh
