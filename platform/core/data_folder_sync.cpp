// The desktop's data folder is on a disk: the flush Files made has kept the change already.
#include "platform/core/detail/persist_change.h"

namespace fh::detail {

void PersistChange(const std::filesystem::path&) {}

}  // namespace fh::detail
