/*
 * Tests the whole text against one anchored pattern, which is built on the first call and then
 * reused.
 */
#include "parents/email_address.h"

#include "platform/core/regex.h"

namespace Vantor {

bool IsValidEmailAddress(std::string_view email) {
  static const fh::Regex pattern(
      R"(^(?!\.)("([^"\r\\]|\\["\r\\])*"|([-a-z0-9!#$%&'*+/=?^_`{|}~]|(?<!\.)\.)*)(?<!\.)@[a-z0-9][\w\.-]*[a-z0-9]\.[a-z][a-z\.]*[a-z]$)",
      {.ignoreCase = true});
  return pattern.IsMatch(email);
}

}  // namespace Vantor
