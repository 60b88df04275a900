// ParentalGateHook: how framework code puts an action behind the parental gate without depending
// on the parents' area, which installs its gate here when its types are registered.
//
//   Vantor::ParentalGateHook::Request([] { OpenTheParentsArea(); });
//
// Request hands `onPassed` to the installed gate, which runs it once after a correct answer and
// drops it when closed without one. With no gate installed nothing runs (an error line says so):
// an action behind the gate never runs ungated. Install once, at start-up; main thread only.
#pragma once

#include <functional>

namespace Vantor {

class ParentalGateHook {
 public:
  using Gate = std::function<void(std::function<void()> onPassed)>;

  /// Replaces the gate; an empty one uninstalls it.
  static void Install(Gate gate);
  static bool Installed();
  static void Request(std::function<void()> onPassed);
};

}  // namespace Vantor
