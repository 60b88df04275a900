// Log: the engine's one place for messages.
//
// Every line has a kind (info, warning, error, assert, exception) and a text. Lines go to the
// registered listeners in registration order, then to the console sink (stderr) unless it is
// switched off, as tests do. Bad outside data is reported here with its source (file, object
// path, field, URL) and never throws.
//
// Development builds log more: `Log::Dev(...)` lines are dropped unless `Log::SetDevelopment(true)`.
#pragma once

#include <fmt/format.h>  // Required for: fmt::format in the formatting helpers

#include <functional>
#include <string>
#include <string_view>

namespace fh {

enum class LogKind { Info, Warning, Error, Assert, Exception };

/// "Info", "Warning", "Error", "Assert", "Exception".
std::string_view ToString(LogKind kind);

using LogListener = std::function<void(LogKind, std::string_view text)>;

class Log {
 public:
  static void Write(LogKind kind, std::string_view text);
  static void Info(std::string_view text) { Write(LogKind::Info, text); }
  static void Warning(std::string_view text) { Write(LogKind::Warning, text); }
  static void Error(std::string_view text) { Write(LogKind::Error, text); }
  static void Exception(std::string_view text) { Write(LogKind::Exception, text); }
  /// Logs an assert line when `condition` is false; returns `condition`.
  static bool Assert(bool condition, std::string_view text);

  template <class... A>
  static void Infof(fmt::format_string<A...> f, A&&... a) {
    Info(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Warningf(fmt::format_string<A...> f, A&&... a) {
    Warning(fmt::format(f, std::forward<A>(a)...));
  }
  template <class... A>
  static void Errorf(fmt::format_string<A...> f, A&&... a) {
    Error(fmt::format(f, std::forward<A>(a)...));
  }

  /// An info line written only in development builds.
  static void Dev(std::string_view text);
  static void SetDevelopment(bool on);
  static bool Development();

  /// Returns an id for RemoveListener.
  static int AddListener(LogListener listener);
  static void RemoveListener(int id);
  /// The console sink (stderr); on by default.
  static void SetConsole(bool on);
};

}  // namespace fh
