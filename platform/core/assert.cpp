/*
 * Holds one process-wide handler pointer, where null stands for the default handler, and passes
 * failed checks to it. AssertFailed shortens the file path, hands the failure to the current
 * handler and aborts if that returns.
 */
#include "platform/core/assert.h"

#include <fmt/format.h>

#include <cstdlib>  // Required for: std::abort()
#include <string>

#include "platform/core/log.h"

namespace fh {
namespace {

AssertHandler handler = nullptr;

// The source tree's root, as the compiler spells this file's path: asserts name files below it.
std::string_view SourceRoot() {
  // With "/src/platform/core/assert.cpp" here, the root is "/src/". If the path does not end in
  // the expected tail, the root is empty and reported paths stay whole.
  constexpr std::string_view self = __FILE__;
  constexpr std::string_view tail = "platform/core/assert.cpp";
  return self.ends_with(tail) ? self.substr(0, self.size() - tail.size()) : std::string_view();
}

std::string_view RelativeToSource(std::string_view file) {
  const std::string_view root = SourceRoot();
  if (!root.empty() && file.starts_with(root)) file.remove_prefix(root.size());
  return file;
}

}  // namespace

AssertHandler SetAssertHandler(AssertHandler next) {
  // The result is never null, so passing it back to this function restores the earlier behaviour.
  AssertHandler previous = handler ? handler : &DefaultAssertHandler;
  handler = next;
  return previous;
}

std::string FormatAssertFailure(const AssertFailure& f) {
  return fmt::format("Assert failed at {}:{}: {} ({})", f.file, f.line, f.message, f.condition);
}

void DefaultAssertHandler(const AssertFailure& failure) {
  Log::Write(LogKind::Assert, FormatAssertFailure(failure));
  std::abort();
}

namespace detail {
void AssertFailed(std::string_view condition, std::string_view message, const char* file, int line) {
  // The failure holds views, not copies, so a handler that keeps its text beyond the call must
  // copy it.
  const AssertFailure failure{condition, message, RelativeToSource(file), line};
  (handler ? handler : &DefaultAssertHandler)(failure);
  std::abort();
}
}  // namespace detail

}  // namespace fh
