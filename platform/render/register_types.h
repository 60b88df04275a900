// Render types for scene files: cameras and every render component.
#pragma once

namespace fh {

void RegisterRenderTypes();

}  // namespace fh
