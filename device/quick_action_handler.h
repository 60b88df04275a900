// quickActionHandler: opens the scene that a launcher shortcut names.
//
// One handler lives for the whole run: the first one created survives scene loads and later
// copies destroy themselves. At creation and whenever the app gains focus it takes the launcher's
// current shortcut (LauncherShortcuts), forgets it there so it acts once, and, unless there is
// none or its type is "none", loads the scene of that name through the loader. The name comes from
// outside the app (a launcher, a command line, another start), so only the scenes listed in
// `_scenes` (scene data: the play scenes, those the map's pins and the wheel open) are opened; any
// other name, the loader, the splash or the parents' area among them, is logged and ignored.
#pragma once

#include <string>
#include <vector>

#include "platform/core/component.h"

namespace fh {

class QuickActionHandler : public Component {
  FH_COMPONENT_NAMED(QuickActionHandler, Component, "quickActionHandler")
 public:
  /// A handler already lives.
  static inline bool Exist = false;
  /// The scenes a shortcut may open.
  std::vector<std::string> _scenes;

  void Awake() override;
  void OnDestroy() override;
  void OnApplicationFocus(bool focused) override;

  /// Looks at the launcher's shortcut now.
  void Check();

 private:
  bool live_ = false;
};

}  // namespace fh
