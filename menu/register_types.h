// Registers the menu's components (windows, views, buttons, the main menu, the in-scene
// interface) with the type registry, so that scene files can name them.
#pragma once

namespace fh {

void RegisterMenuTypes();

}  // namespace fh
