// Photo names: "Fernhollow(yyyy-MM-dd_HH-mm-ss)" for the moment a photo is saved, in local time
// (31 January 2024, 13:45:10 gives "Fernhollow(2024-01-31_13-45-10)"); the file adds ".jpg".
#pragma once

#include <string>

#include "platform/core/clock.h"

namespace Vantor {

std::string PhotoFileStem(const fh::DateTime& local);

}  // namespace Vantor
