// ParentsButtonController: the main menu's parents' button, which opens the parents' area
// (`_loadingSceneName`, "ForParents" by default, loaded directly without the loader) behind the
// parental gate.
//
// Open() (bound to the button): when nothing is pending at the gate, shows the gate and puts this
// component into the gate's Sender slot; when another requester is pending, does nothing. While
// enabled, the component listens to the gate's completion: if the Sender then holds this
// component, the parents' area opens. Only that completion opens it: pressing the button again
// while its own request is pending asks the gate again (and with no gate in the scene nothing
// opens at all).
#pragma once

#include <string>

#include "platform/core/component.h"

namespace Vantor {

class ParentsButtonController : public fh::Component {
  FH_COMPONENT(ParentsButtonController, fh::Component)
 public:
  std::string _loadingSceneName = "ForParents";

  void Open();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void Completed();
  int completion_ = 0;
};

}  // namespace Vantor
