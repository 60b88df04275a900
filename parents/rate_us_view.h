// RateUsView (scene type "Vantor.RateUs"): the rating view — five touchable stars that send the
// parent, after the parental gate, to the app's rating page (4 or 5 stars: the catalogue's rating
// link) or to the problem-report mail (3 or fewer). The scene-entry viewer opens it; once a rating
// has passed the gate it is stored under "RateUs" and IsRated() is true for good.
//
//   touch a star   shows stars 1..n filled and asks the gate (unless another request is pending),
//                  the link itself being the pending token
//   gate passed    logs "Rated: <link>", reports "App Rated <n> <link>", stores n under "RateUs",
//                  runs `_complete` and opens the link in the desktop's browser or mail client
//   touch elsewhere on an unrated view: plays the hint animation of every star that has one
// Closing the gate opens and stores nothing; the stars stay as chosen. The rating link comes from
// SetRatingUrlSource (the cross-promotion catalogue installs it); without one, or with a link that is
// not a web or mail address, a high rating asks nothing and an error line says why.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "menu/abstract_view.h"
#include "platform/core/event_list.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class RateUsView : public AbstractView {
  FH_COMPONENT_NAMED(RateUsView, AbstractView, "Vantor.RateUs")
 public:
  static constexpr const char* kPrefKey = "RateUs";
  static constexpr const char* kTokenKind = "RateLink";

  std::vector<fh::Ref<fh::GameObject>> _stars;
  int rate = 0;
  fh::EventList _complete;

  static bool IsRated();
  /// Where the rating link of 4 and 5 stars comes from; an empty function: none.
  static void SetRatingUrlSource(std::function<std::string()> source);
  static std::string RatingUrl();

  void RestoreRate();
  void Open(const std::string& link);
  void Unlock();

  void OnEnable() override;
  void OnDisable() override;

 private:
  void OnTouchStart(const fh::Gesture& gesture);
  void ShowStars(int count);
  fh::GestureSubscriptions starTouches_{*this};
  bool touchesDeclared_ = false;
  int completion_ = 0;
};

}  // namespace Vantor
