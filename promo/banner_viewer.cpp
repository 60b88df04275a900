/*
 * Decides, as a scene is entered, whether to show the rating view, and reports through Close when
 * the viewer is done. UpdateScene has to store the scene's name before Awake runs, since Awake
 * skips the rating logic while the name is empty. Each way out ends in CloseViewer, which clears
 * the name again, so every entry needs a new UpdateScene. The state lives in an engine service and
 * so outlasts the single viewer objects.
 */
#include "promo/banner_viewer.h"

#include <set>

#include "menu/abstract_view.h"
#include "parents/rate_us_view.h"
#include "platform/core/engine.h"
#include "platform/core/game_object.h"
#include "platform/core/log.h"
#include "platform/core/reflect.h"
#include "platform/core/scene_system.h"
#include "promo/marketplace.h"

namespace Vantor {
namespace {

struct ViewerState : fh::EngineService {
  explicit ViewerState(fh::Engine&) {}
  int bannerCounter = 0;
  std::set<std::string> showInScene;
  std::string sceneName;
  bool adsShow = false;
};

ViewerState& S() { return fh::Engine::Current().Service<ViewerState>(); }

}  // namespace

FH_DEFINE_TYPE(BannerViewer)
void BannerViewer::Reflect(fh::TypeBuilder<BannerViewer>& t) {
  t.field("_ratingView", &BannerViewer::_ratingView)
      .field("Close", &BannerViewer::Close)
      .op("UpdateScene", &BannerViewer::UpdateSceneBound);
}

int& BannerViewer::BannerCounter() { return S().bannerCounter; }
const std::string& BannerViewer::SceneName() { return S().sceneName; }

void BannerViewer::UpdateScene() {
  S().sceneName = fh::Engine::Current().scenes().activeScene().name;
  fh::Log::Info("BannerViewer.UpdateScene: " + S().sceneName);
}

void BannerViewer::Awake() {
  ViewerState& s = S();
  if (Marketplace::IsLoad() && !s.sceneName.empty() && Marketplace::Banners() && !RateUsView::IsRated()) {
    if (s.showInScene.contains(s.sceneName)) {
      // One count serves all scenes. It starts at 0, so the first return to a registered scene
      // opens the view; with a period of 3 the next returns count 2, 1, 0 and the third opens it
      // again.
      if (--s.bannerCounter <= 0) {
        s.bannerCounter = Marketplace::BannerShowPeriod();
        OpenRatingView();
        return;
      }
    } else {
      s.showInScene.insert(s.sceneName);
    }
  }
  CloseViewer();
}

void BannerViewer::OpenRatingView() {
  if (!_ratingView) {
    // Logged before CloseViewer, which clears the scene name.
    fh::Log::Error("RatingView is null: " + S().sceneName);
    CloseViewer();
    return;
  }
  fh::GameObject* view = _ratingView->Instantiate(&transform());
  AbstractView* rating = view ? view->GetComponent<AbstractView>() : nullptr;
  if (!rating) {
    fh::Log::Error("RatingView is null: " + S().sceneName);
    CloseViewer();
    return;
  }
  view->transform().setLocalPosition({0, 0, 0});
  fh::Ref<BannerViewer> self(this);
  // Added before Show(), so that a hide that comes early is not missed.
  rating->OnHide.AddListener([self] {
    if (self) self->CloseViewer();
  });
  rating->Show();
}

void BannerViewer::CloseViewer() {
  fh::Ref<BannerViewer> self(this);
  AdsHolder::Check([self] {
    if (!self) return;
    S().sceneName.clear();
    self->Close.Invoke();
  });
}

FH_DEFINE_TYPE(AdsHolder)
void AdsHolder::Reflect(fh::TypeBuilder<AdsHolder>& t) { t.op("ShowLater", &AdsHolder::ShowLater); }

bool& AdsHolder::Show() { return S().adsShow; }
void AdsHolder::ShowLater() { S().adsShow = true; }

void AdsHolder::Check(const std::function<void()>& callback) {
  // The flag is cleared before the callback runs, so a ShowLater() made inside the callback stays
  // set for the next check.
  if (Show()) Show() = false;
  if (callback) callback();
}

}  // namespace Vantor
