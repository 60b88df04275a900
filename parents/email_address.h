// IsValidEmailAddress: the one address pattern of the parents' newsletter form. The app checks
// what a parent typed with it before anything is sent, and the stand-in maker server checks what
// it receives with the same code, so both accept exactly the same addresses.
//
//   Vantor::IsValidEmailAddress("parent@example.org");   // true
//   Vantor::IsValidEmailAddress("parent@localhost");     // false: no top-level domain
//
// Letter case does not matter. The check is bounded in work (see platform/core/regex.h), so a
// hostile text simply does not match.
#pragma once

#include <string_view>

namespace Vantor {

bool IsValidEmailAddress(std::string_view email);

}  // namespace Vantor
