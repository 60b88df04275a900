// ActionUtil::Execute: call back whenever an object's ActionActuator raises a named action.
//
// The actuator is the one on `actor`, else the first among its children (depth first, inactive
// ones included). The callback runs on every later Activate(action) with exactly that name; it is
// never removed (it goes with the actuator). Without an actuator nothing happens.
#pragma once

#include <functional>
#include <string>

namespace fh {
class GameObject;
}

namespace Vantor {

class ActionUtil {
 public:
  /// True when an actuator was found and the callback subscribed.
  static bool Execute(fh::GameObject* actor, const std::string& action, std::function<void()> callback);
};

}  // namespace Vantor
