// Assert: checks of an API's contract that hold in every build (NDEBUG does not remove them).
//
//   FH_ASSERT(engine != nullptr, "Engine::Current() needs a running Engine");
//
// An assert is for a programmer's misuse of a call (Engine::Current() with no engine, a second
// Engine at once), where going on would dereference null or corrupt the engine's books. Bad
// outside data never fails one: it is logged with its source and handled where it is read.
//
// A failed check calls the assert handler with the condition's text, the message, and the file
// (relative to the source tree) and line. The default handler writes an Assert line to the log
//   "Assert failed at platform/core/engine.cpp:<line>: Engine::Current() needs ... (engine != nullptr)"
// and aborts. SetAssertHandler replaces it: the app could save what it can first, and tests throw
// from theirs to see the failure without ending the process. When a handler returns, the program
// aborts anyway, since the call that failed cannot go on. The message is only built on failure.
#pragma once

#include <string>
#include <string_view>

namespace fh {

/// What a failed assert reports to the handler.
struct AssertFailure {
  std::string_view condition;  ///< the checked expression, as written
  std::string_view message;
  std::string_view file;  ///< relative to the source tree ("platform/core/engine.cpp")
  int line = 0;
};

using AssertHandler = void (*)(const AssertFailure& failure);

/// Installs `handler` (nullptr: the default one) and returns the one it replaces.
AssertHandler SetAssertHandler(AssertHandler handler);

/// The default handler: one Assert line in the log, then abort.
[[noreturn]] void DefaultAssertHandler(const AssertFailure& failure);

/// The Assert line's text ("Assert failed at <file>:<line>: <message> (<condition>)").
std::string FormatAssertFailure(const AssertFailure& failure);

namespace detail {
[[noreturn]] void AssertFailed(std::string_view condition, std::string_view message, const char* file,
                               int line);
}  // namespace detail

}  // namespace fh

/// Checks `condition` in every build; on failure calls the assert handler (see above).
#define FH_ASSERT(condition, message)                                        \
  do {                                                                       \
    if (!(condition)) [[unlikely]]                                           \
      ::fh::detail::AssertFailed(#condition, (message), __FILE__, __LINE__); \
  } while (false)
