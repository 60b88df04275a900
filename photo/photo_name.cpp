/*
 * Formats the time's fields zero-padded, largest unit first, so names sort by time as text.
 */
#include "photo/photo_name.h"

#include <fmt/format.h>

namespace Vantor {

std::string PhotoFileStem(const fh::DateTime& t) {
  return fmt::format("Fernhollow({:04}-{:02}-{:02}_{:02}-{:02}-{:02})", t.year, t.month, t.day, t.hour,
                     t.minute, t.second);
}

}  // namespace Vantor
