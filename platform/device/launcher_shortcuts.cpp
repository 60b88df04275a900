#include "platform/device/launcher_shortcuts.h"

#include "platform/core/run_context.h"

namespace fh {

namespace {
// The shortcut that started this run; the next run is started by its own, or none.
struct StartingShortcut {
  std::optional<QuickAction> action;
};
std::optional<QuickAction>& Slot() { return RunContext::Get<StartingShortcut>().action; }
}  // namespace

std::string QuickAction::ToString() const {
  return "  Type: " + type + "\n  isAwakeFromBackground: " + (isAwakeFromBackground ? "True" : "False");
}

std::optional<QuickAction> LauncherShortcuts::Current() { return Slot(); }
void LauncherShortcuts::Set(QuickAction action) { Slot() = std::move(action); }
void LauncherShortcuts::Clear() { Slot().reset(); }

}  // namespace fh
