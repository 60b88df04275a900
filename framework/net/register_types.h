// Registers the download and routine utilities' component types (RunFactory) with the registry.
#pragma once

namespace fh {
void RegisterFrameworkNetTypes();
}
