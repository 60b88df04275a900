// BannerViewer: on entering a scene, now and then, the rating view. The first entry of a scene only
// registers it; each later entry of a registered scene counts down from the catalogue's
// BannerShowPeriod, and at 0 or below the rating view opens (made from `_ratingView`) and the count
// starts again. Nothing opens once the app was rated, or before the catalogue is loaded. The viewer
// closes (`Close`) at once, or when the rating view hides. UpdateScene() (bound in scene data) names
// the scene just entered. The count and the registered scenes last for the run.
//
// AdsHolder: a flag that lets one later check run its callback.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/scene_file.h"

namespace Vantor {

class BannerViewer : public fh::Component {
  FH_COMPONENT(BannerViewer, fh::Component)
 public:
  std::shared_ptr<fh::Template> _ratingView;
  fh::EventList Close;

  static int& BannerCounter();
  static void UpdateScene();
  /// The bound form of UpdateScene (scene data calls "UpdateScene").
  void UpdateSceneBound() { UpdateScene(); }
  static const std::string& SceneName();

  void Awake() override;
  void CloseViewer();

 private:
  void OpenRatingView();
};

class AdsHolder : public fh::Component {
  FH_COMPONENT(AdsHolder, fh::Component)
 public:
  static bool& Show();
  void ShowLater();
  static void Check(const std::function<void()>& callback);
};

}  // namespace Vantor
