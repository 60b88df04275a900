// Internal: a programmer-error check whose message is only formatted when it fails, so checks on
// calls made every frame cost nothing.
#pragma once

#include "platform/core/log.h"

namespace fh::detail {

template <class... A>
bool Check(bool ok, fmt::format_string<A...> f, A&&... a) {
  if (!ok) Log::Assert(false, fmt::format(f, std::forward<A>(a)...));
  return ok;
}

}  // namespace fh::detail
