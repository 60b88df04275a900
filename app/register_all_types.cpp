#include "app/register_all_types.h"

namespace fh {

void RegisterAllTypes() {
  // Each library's own list; a new library adds its line here.
}

}  // namespace fh
