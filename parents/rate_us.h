// RateUs: a five-star rating control fed by the parents data. Its rate button sends the parent,
// after the parental gate, to the app's rating page in the build's store (4 or 5 stars) or to the
// problem-report mail (3 or fewer).
//
//   SetStars(n)   bound to the star buttons (1..5): n stars shown opaque; the single star pressed
//                 again when it alone is shown clears them all (rating 0). Other counts are ignored.
//   Activate()    bound to the rate button: nothing before the parents data is there; unless another
//                 request is pending at the gate, it asks the gate with this control as the token
//                 (again, when its own is pending). While enabled the control listens to the gate's
//                 completion: when the gate passes with this control's token it rates (the rating link by
//                 store, the feedback page when that link has 9 characters or fewer, the problem-report mail
//                 below 4 stars; "App Rated").
// The rating starts at 5 each time the control is made, the stars transparent.
#pragma once

#include <optional>
#include <vector>

#include "parents/for_parents_data.h"
#include "platform/core/component.h"
#include "platform/core/game_object.h"

namespace Vantor {

class RateUs : public fh::Component {
  FH_COMPONENT(RateUs, fh::Component)
 public:
  std::vector<fh::Ref<fh::GameObject>> _stars;
  int _rating = 5;
  bool _drawed = false;

  void SetStars(int count);
  void Activate();
  void Rate();

  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void Paint(int opaque);
  std::optional<ForParentsData> _forParentsData;
  int completion_ = 0;
};

}  // namespace Vantor
