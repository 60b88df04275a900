/*
 * Sends each message to a snapshot of the listeners, then to stderr if the console is on. The
 * listeners, switches and nesting depth share one LogState, which has no lock.
 */
#include "platform/core/log.h"

#include <cstdio>
#include <vector>

namespace fh {
namespace {

struct Listener {
  int id;
  LogListener fn;
};

struct LogState {
  std::vector<Listener> listeners;
  int nextId = 1;
  bool console = true;
  bool development = false;
  int depth = 0;  // a listener that logs must not recurse forever
};

// Built on first use, so logging also works from the initialisers of other static objects.
LogState& State() {
  static LogState s;
  return s;
}

}  // namespace

std::string_view ToString(LogKind kind) {
  switch (kind) {
    case LogKind::Info:
      return "Info";
    case LogKind::Warning:
      return "Warning";
    case LogKind::Error:
      return "Error";
    case LogKind::Assert:
      return "Assert";
    case LogKind::Exception:
      return "Exception";
  }
  return "?";
}

void Log::Write(LogKind kind, std::string_view text) {
  LogState& s = State();
  // The first call runs at depth 0 and calls made by listeners at 1 and 2; a fourth level is
  // dropped.
  if (s.depth > 2) return;
  ++s.depth;
  // Copy: a listener may add or remove listeners while it runs.
  std::vector<Listener> listeners = s.listeners;
  for (const Listener& l : listeners) l.fn(kind, text);
  if (s.console) {
    // A string_view need not end in a zero byte, hence the explicit lengths.
    std::fprintf(stderr, "[%.*s] %.*s\n", int(ToString(kind).size()), ToString(kind).data(), int(text.size()),
                 text.data());
  }
  --s.depth;
}

bool Log::Assert(bool condition, std::string_view text) {
  if (!condition) Write(LogKind::Assert, text);
  return condition;
}

void Log::Dev(std::string_view text) {
  if (State().development) Write(LogKind::Info, text);
}
void Log::SetDevelopment(bool on) { State().development = on; }
bool Log::Development() { return State().development; }

int Log::AddListener(LogListener listener) {
  LogState& s = State();
  // Ids count up from 1 and are not reused, so a stale id removes nothing.
  s.listeners.push_back({s.nextId, std::move(listener)});
  return s.nextId++;
}

void Log::RemoveListener(int id) {
  auto& ls = State().listeners;
  std::erase_if(ls, [id](const Listener& l) { return l.id == id; });
}

void Log::SetConsole(bool on) { State().console = on; }

}  // namespace fh
