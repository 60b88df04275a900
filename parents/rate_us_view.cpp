/*
 * Turns a touch on a star into a gated link request and stores the rating once the gate reports
 * completion. A touch sets the rate and passes a link to Open, which parks it in the gate's shared
 * Sender slot; Unlock later reads it back from there. OnEnable and OnDisable pair the completion
 * listener, so a disabled view does not react.
 */
#include "parents/rate_us_view.h"

#include "framework/tracking/event_tracker.h"
#include "parents/gated_link.h"
#include "parents/math_unlocker.h"
#include "parents/parents_settings.h"
#include "platform/anim/animation_component.h"
#include "platform/core/log.h"
#include "platform/core/prefs.h"
#include "platform/core/reflect.h"

namespace Vantor {
namespace {
// A function-local static is built on first use, so a source can be installed before any view
// exists.
std::function<std::string()>& Source() {
  static std::function<std::string()> source;
  return source;
}
}  // namespace

FH_DEFINE_TYPE(RateUsView)
void RateUsView::Reflect(fh::TypeBuilder<RateUsView>& t) {
  t.field("_stars", &RateUsView::_stars)
      .field("_complete", &RateUsView::_complete)
      .op("Unlock", &RateUsView::Unlock);
}

bool RateUsView::IsRated() { return fh::Prefs::HasKey(kPrefKey); }
void RateUsView::SetRatingUrlSource(std::function<std::string()> source) { Source() = std::move(source); }
std::string RateUsView::RatingUrl() { return Source() ? Source()() : std::string(); }

void RateUsView::OnEnable() {
  AbstractView::OnEnable();
  RestoreRate();
  // The touch handler is declared once, whereas the completion listener is added again on each
  // enable because OnDisable removes it.
  if (!touchesDeclared_) {
    starTouches_.On(fh::GestureEvent::TouchStart, [this](const fh::Gesture& g) { OnTouchStart(g); });
    touchesDeclared_ = true;
  }
  completion_ = MathUnlocker::OnComplete().Add([self = fh::Ref<RateUsView>(this)] {
    if (self) self->Unlock();
  });
}

void RateUsView::OnDisable() {
  MathUnlocker::OnComplete().Remove(completion_);
  AbstractView::OnDisable();
}

void RateUsView::ShowStars(int count) {
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) {
    if (_stars[i] && _stars[i]->transform().childCount() > 0) {
      _stars[i]->transform().GetChild(0)->gameObject().SetActive(i < count);
    }
  }
}

void RateUsView::RestoreRate() {
  rate = fh::Prefs::GetInt(kPrefKey, 0);
  ShowStars(rate);
}

void RateUsView::OnTouchStart(const fh::Gesture& gesture) {
  bool touched = false;
  for (int i = 0; i < static_cast<int>(_stars.size()); ++i) {
    if (_stars[i] && gesture.picked.Is(_stars[i].get())) {
      // The index is zero-based: touching the third star (i = 2) gives rate 3, and ShowStars then
      // activates the first child of stars 0 to 2.
      rate = i + 1;
      ShowStars(rate);
      touched = true;
    }
  }
  if (touched) Open(rate >= 4 ? RatingUrl() : ParentsSettings::NegativeReviewUrl());
  // A hit sets the rate to at least 1, so this is reached only by a touch that missed the stars
  // while nothing is rated.
  if (rate == 0) {
    for (const auto& star : _stars) {
      if (auto* hint = star ? star->GetComponent<fh::Animation>() : nullptr) hint->Play();
    }
  }
}

void RateUsView::Open(const std::string& link) {
  if (!GatedLink::IsAllowed(link)) {
    fh::Log::Error("RateUsView: no rating link to open (the catalogue has none, or it is not a web page)");
    return;
  }
  // Any pending token, this view's own included, ends the request here, so a waiting link is not
  // replaced.
  if (!MathUnlocker::Sender().empty()) return;
  MathUnlocker::ShowGlobal(nullptr);
  MathUnlocker::Sender() = GateSender::Value(kTokenKind, link);
}

void RateUsView::Unlock() {
  // Completion reaches this view for other requesters' tokens too; the kind check keeps those from
  // being stored as a rating.
  if (!MathUnlocker::Sender().IsValue(kTokenKind)) return;
  const std::string link = MathUnlocker::Sender().text();
  fh::Log::Info("Rated: " + link);
  EventTracker::Log("App Rated " + std::to_string(rate) + " " + link);
  fh::Prefs::SetInt(kPrefKey, rate);
  fh::Prefs::Save();
  _complete.Invoke();
  GatedLink::OpenNow(link);
}

}  // namespace Vantor
