/*
 * Keeps one process-wide gate function and hands actions to it instead of running them.
 */
#include "framework/scene/parental_gate_hook.h"

#include "platform/core/log.h"

namespace Vantor {
namespace {
ParentalGateHook::Gate& Slot() {
  // Built on first use, so Install works even from another file's static initialiser, whatever the
  // initialisation order.
  static ParentalGateHook::Gate gate;
  return gate;
}
}  // namespace

void ParentalGateHook::Install(Gate gate) { Slot() = std::move(gate); }
bool ParentalGateHook::Installed() { return bool(Slot()); }

void ParentalGateHook::Request(std::function<void()> onPassed) {
  if (!Slot()) {
    fh::Log::Error("ParentalGateHook: no parental gate installed; the gated action does not run");
    return;
  }
  Slot()(std::move(onPassed));
}

}  // namespace Vantor
