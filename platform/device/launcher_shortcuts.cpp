/*
 * Holds at most one shortcut in a function-local static: Set replaces an unread one, and Current
 * returns a copy and leaves it stored until Clear.
 */
#include "platform/device/launcher_shortcuts.h"

namespace fh {

namespace {
std::optional<QuickAction>& Slot() {
  static std::optional<QuickAction> action;
  return action;
}
}  // namespace

std::string QuickAction::ToString() const {
  return "  Type: " + type + "\n  isAwakeFromBackground: " + (isAwakeFromBackground ? "True" : "False");
}

std::optional<QuickAction> LauncherShortcuts::Current() { return Slot(); }
void LauncherShortcuts::Set(QuickAction action) { Slot() = std::move(action); }
void LauncherShortcuts::Clear() { Slot().reset(); }

}  // namespace fh
