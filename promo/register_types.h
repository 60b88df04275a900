// Registers the cross-promotion components with the type registry.
#pragma once

namespace fh {

void RegisterPromoTypes();

}  // namespace fh
