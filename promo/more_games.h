// MoreGames: the maker's other apps as a panel of icon buttons, each opening the app's store page
// after the parental gate.
//
//   {"type": "MoreGames", "_root": "Canvas/MoreGames/Apps", "_title": "Canvas/MoreGames/Title",
//    "_appButtonPrefab": "Templates/MoreGamesButton", "_max": 12}
//
// It waits (each frame) until the parents data helper (ForParentsHelper) has ended its download,
// then draws the stored copy once. Apps whose link for the build's store (GetUrl) is missing (9
// characters or fewer) or is not a web address (http, https) are left out, later ones closing up.
// Drawing: with at least one app `_title` is shown, the children `_root` had are removed, and the
// first `_max` apps (12 when `_max` ≤ 0) become buttons "appButton_0", "appButton_1", … under
// `_root` at scale 1, each showing its stored icon; the panel's layout (a GridLayoutGroup on
// `_root`, say) places them. Without a stored copy the panel stays empty, its title hidden, and it
// keeps waiting, so a later successful retry of the helper still draws it.
//
// The template needs a DelegateProxy, raised by the button (a UI.Button whose onClick calls its
// Activate), and an Image for the icon. A press asks the gate (ShowGlobal) and makes the pressed
// button the gate's pending Sender, replacing any earlier one, so the last press before a pass is
// the one that counts. While the view is enabled it listens to the gate's OnComplete; a pass whose
// Sender is one of its own buttons opens that button's app (ViewApp) and tracks "Open Application
// URL: " + the address. A closed or failed gate opens nothing.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "parents/for_parents_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/core/scene_file.h"

namespace Vantor {

class MoreGames : public fh::Component {
  FH_COMPONENT(MoreGames, fh::Component)
 public:
  static constexpr int kDefaultMax = 12;
  static constexpr const char* kButtonPrefix = "appButton_";

  /// Parent of the buttons; its own object when unset.
  fh::Ref<fh::GameObject> _root;
  /// Shown once there is at least one app.
  fh::Ref<fh::GameObject> _title;
  std::shared_ptr<fh::Template> _appButtonPrefab;
  /// Buttons at most; 0 or less means 12.
  int _max = kDefaultMax;
  /// The stored parents data has been drawn.
  bool _drawed = false;

  /// The drawn data (apps that cannot be opened left out); nullopt before.
  const std::optional<ForParentsData>& Data() const { return _forParentsData; }

  /// Makes the buttons of the drawn data (nothing when it has no apps).
  void UpdateApps();
  /// The link of drawn app `index` for the build's store; `url` unchanged when there is none.
  void GetUrl(int index, std::string& url) const;
  /// Opens drawn app `index` (the maker's web site when it has no link); no gate is asked.
  void ViewApp(int index);
  /// The gate's completion: opens the app of the pressed button when the Sender is one of ours.
  void DoViewApp();

  void Awake() override;
  void Update() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  void Press(fh::GameObject* button);

  std::optional<ForParentsData> _forParentsData;
  int completeHandler_ = 0;
};

}  // namespace Vantor
