/*
 * Collects a star rating and, after a pass of the gate, opens a link chosen by that rating.
 * Update() waits for the parents data, and `_drawed` holds Activate() back until it has arrived.
 * Activate() then leaves this control as the gate's token, and the completion handler calls Rate()
 * when it finds that token.
 */
#include "parents/rate_us.h"

#include "parents/for_parents_helper.h"
#include "parents/gated_link.h"
#include "parents/math_unlocker.h"
#include "platform/core/reflect.h"
#include "platform/ui/image.h"

namespace Vantor {

FH_DEFINE_TYPE(RateUs)
void RateUs::Reflect(fh::TypeBuilder<RateUs>& t) {
  t.field("_stars", &RateUs::_stars)
      .field("_rating", &RateUs::_rating)
      .op("SetStars", &RateUs::SetStars)
      .op("Activate", &RateUs::Activate);
}

// Hides stars through their alpha and leaves the objects active. Paint(3) makes indices 0 to 2
// opaque and the rest transparent; empty entries are skipped.
void RateUs::Paint(int opaque) {
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) {
    if (!_stars[i]) continue;
    if (auto* image = _stars[i]->GetComponent<fh::Image>())
      image->color = {1, 1, 1, i < opaque ? 1.0f : 0.0f};
  }
}

void RateUs::OnEnable() {
  Paint(0);
  completion_ = MathUnlocker::OnComplete().Add([self = fh::Ref<RateUs>(this)] {
    if (self && self->_drawed && MathUnlocker::Sender().Is(self.get())) self->Rate();
  });
}

void RateUs::OnDisable() { MathUnlocker::OnComplete().Remove(completion_); }

void RateUs::Update() {
  if (_drawed) return;
  ForParentsHelper* helper = ForParentsHelper::Instance();
  if (!helper || !helper->DownloadFinished) return;
  _forParentsData = ForParentsHelper::GetData();
  // Stays false when the helper has no data to give, so the next update tries again; once true,
  // the polling ends.
  _drawed = _forParentsData.has_value();
}

void RateUs::SetStars(int count) {
  if (count == 1 && _rating == 1) {
    Paint(0);
    _rating = 0;
    return;
  }
  if (count < 1 || count > 5) return;
  _rating = count;
  Paint(count);
}

void RateUs::Activate() {
  if (!_drawed) return;
  // Only the gate's completion rates: the button pressed again while this control's own request
  // is pending asks the gate again, so no press can rate without a pass.
  GateSender& sender = MathUnlocker::Sender();
  if (!sender.empty() && !sender.Is(this)) return;
  MathUnlocker::ShowGlobal(nullptr);
  MathUnlocker::Sender() = GateSender::Object(this);
}

void RateUs::Rate() {
  ForParentsHelper* helper = ForParentsHelper::Instance();
  std::string link;
  if (_forParentsData && helper) link = StoreLink(_forParentsData->reviewLinks, helper->Store).value_or("");
  if (!IsLinkPresent(link)) link = ForParentsHelper::ReviewURL();
  // Tested last so that a low rating overrides both links chosen above: 3 stars, or 0 after
  // clearing, lead to the problem-report mail even when a store link exists.
  if (_rating < 4) link = ForParentsHelper::NegativeReviewURL();
  GatedLink::OpenNow(link, "App Rated");
}

}  // namespace Vantor
