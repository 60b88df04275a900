// LauncherShortcuts: the launcher shortcut (quick action) that opened or brought back the app.
//
// A launcher can offer shortcuts that open the app in one place; the shortcut's `type` names it.
// The platform's back end records the one used (`Set`): on the desktop the app does so for
// `--shortcut NAME`, which the desktop entry's actions pass. The app reads it (`Current`) and
// forgets it (`Clear`) so that it acts once. Main thread only.
#pragma once

#include <optional>
#include <string>

namespace fh {

struct QuickAction {
  /// The shortcut's identifier.
  std::string type;
  /// The app was brought back from the background rather than started.
  bool isAwakeFromBackground = false;

  /// "  Type: <type>\n  isAwakeFromBackground: True|False" (for log lines).
  std::string ToString() const;
};

class LauncherShortcuts {
 public:
  static std::optional<QuickAction> Current();
  static void Set(QuickAction action);
  static void Clear();
};

}  // namespace fh
