// Registers the parents' area components (the parental gate and its companions) with the type
// registry, and installs the gate as the framework's gate for gated scene loads.
#pragma once

namespace fh {

void RegisterParentsTypes();

}  // namespace fh
