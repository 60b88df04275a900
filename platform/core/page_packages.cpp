#include "platform/core/page_packages.h"

#ifdef __EMSCRIPTEN__
#include <emscripten.h>  // Required for: EM_JS, the page's package state

// (a page without the state, say a test page, has nothing pending)
EM_JS(int, fh_page_packages_pending, (),
      { return Module.fhPackagesPending && Module.fhPackagesPending() ? 1 : 0; });
#endif

namespace fh {

bool PagePackagesPending() {
#ifdef __EMSCRIPTEN__
  return fh_page_packages_pending() != 0;
#else
  return false;
#endif
}

}  // namespace fh
