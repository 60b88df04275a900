// ForParentsController: the parents' screen ("ForParents"), reached through the parental gate.
//
// It waits for the parents data (ForParentsHelper), then once per visit draws the maker's other
// apps as a grid of icons in `_columsForApps` columns inside the scrolling page and shows the star
// row and the rate button. Until then the status panel `_preloader` says "Content is loading.
// Please wait." or, when no copy is stored, "Content was not loaded. Please, connect to the
// internet." (localized: "parents_loading", "parents_not_loaded"); the test repeats every frame,
// so a later successful retry still draws the screen.
//
// Taps on world objects act by the tapped object's name: "Subscribe", "CloseSubscribe",
// "PostEmail", "ForgetEmail", "Rate", "RatingStar_1".."RatingStar_5", "Contact", "Privacy",
// "AppButton_<index>". The same actions are bindable operations for screen-space buttons.
//
// Every link leaves through the gate (GatedLink): an app's store page, the rating page or the
// problem-report mail, the support mail and the privacy page each open in the desktop's browser or
// mail client only after a pass.
//
// The grid: unit = 2 × the main camera's orthographic size ÷ 768 (an icon shows at its pixel size
// on a 768-pixel-high screen); icon i sits in column i mod C, row i div C, its left edge at
// W ÷ C × column (W: the width of the box collider of "More Games Block"), rows going down with a
// gap of 0.1. The page then grows by (unit × H0 + 0.1) × rows + 0.1 (H0: the first icon's height):
// "ScrollableArea" gets that much more content, the objects below the grid move down by it, and the
// tiled borders and background grow by it.
//
// The subscription form: "Subscribe" opens it with the age toggle off; "PostEmail" needs the toggle
// on ("Subscriber Age Not Confirmed") and a valid address ("Subscriber Email Not Valid"), both
// leaving the form open; then a new or changed address is stored and sent ("Subscribed"), the same
// address again sends nothing ("Subscriber Already Subscribed"). "ForgetEmail" removes the stored
// address from the device.
#pragma once

#include <optional>
#include <string>

#include "parents/for_parents_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/ui/toggle.h"

namespace Vantor {

class ForParentsController : public fh::Component {
  FH_COMPONENT(ForParentsController, fh::Component)
 public:
  static constexpr float kReferenceHeight = 768;

  fh::Ref<fh::GameObject> _appButtonPrefab;
  fh::Ref<fh::GameObject> _moreGamesBlockTitle;
  int _columsForApps = 5;
  fh::Ref<fh::GameObject> _rateButton;
  fh::Ref<fh::GameObject> _rateStars;
  fh::Ref<fh::GameObject> _preloader;
  fh::Ref<fh::GameObject> _subscribeForm;
  /// The parents' settings form (FamilySettingsPanel); the page ignores taps while it is open.
  fh::Ref<fh::GameObject> _settingsForm;
  std::string _reviewURL;
  std::string _contactURL;
  std::string _privacyURL;
  std::string _negativeReviewURL;
  bool _drawed = false;
  fh::Ref<fh::Toggle> _confirmAge;
  int _rating = 0;

  /// The drawn data (apps without a link for the build's store removed).
  const std::optional<ForParentsData>& Data() const { return _forParentsData; }

  void Subscribe();
  void CloseSubscribe();
  void PostEmail();
  void ForgetEmail();
  void Rate();
  void SetRating(int rating);
  void Contact();
  void Privacy();
  void ViewApp(int index);
  /// The app's link for the build's store; `url` unchanged when the store has none.
  void GetUrlToApp(int index, std::string& url) const;

  void Awake() override;
  void Start() override;
  void Update() override;

 private:
  void OnTap(const fh::Gesture& gesture);
  void ShowStatus(const char* key, const char* english);
  void DrawApps();
  void OffsetObjects(float offset, float unit);

  std::optional<ForParentsData> _forParentsData;
  fh::GestureSubscriptions touches_{*this};
};

}  // namespace Vantor
