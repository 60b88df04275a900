/*
 * Tweens the alpha of a full-screen image, for the one overlay kept in an engine service. FadeIn
 * and the fade event both end in Fade. CoverThen starts the Cover routine, which holds an action
 * back until the image is opaque.
 */
#include "framework/scene/fade_out.h"

#include "framework/lifecycle/live_instance.h"
#include "framework/scene/scene_manager_control.h"
#include "platform/anim/tweens.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/ui/graphic.h"

namespace Vantor {

FH_DEFINE_TYPE(FadeOut)

void FadeOut::Reflect(fh::TypeBuilder<FadeOut>& t) { t.op("End", &FadeOut::End); }

namespace {
// The live instance, per engine (so each run and each test starts without one).
struct FadeOutInstance : fh::EngineService {
  explicit FadeOutInstance(fh::Engine&) {}
  fh::Ref<FadeOut> live;
};
fh::Ref<FadeOut>& Live() { return fh::Engine::Current().Service<FadeOutInstance>().live; }
}  // namespace

FadeOut* FadeOut::Instance() { return Live().get(); }

void FadeOut::FadeIn(bool fadego) {
  if (FadeOut* f = Instance()) f->Fade(fadego);
}

void FadeOut::Start() {
  // A copy that loses here returns without subscribing, so its handler_ stays 0 and OnDestroy
  // leaves the event alone.
  if (!BecomeLiveInstance(Live(), *this)) return;
  handler_ = SceneManagerControl::OnFadeEvent().Add([this](bool fadego) { Fade(fadego); });
}

void FadeOut::OnDestroy() {
  if (handler_) SceneManagerControl::OnFadeEvent().Remove(handler_);
  handler_ = 0;
}

void FadeOut::End() { fh::Destroy(&gameObject()); }

bool FadeOut::Covers() const {
  const fh::Graphic* image = GetComponent<fh::Graphic>();
  return image && image->color.a >= 0.999f;
}

bool FadeOut::CoverThen(std::function<void()> then) {
  if (covering_) return false;
  // Already opaque: the action runs before this call returns, and covering_ stays false.
  if (Covers()) {
    then();
    return true;
  }
  covering_ = true;
  StartRoutine(Cover(std::move(then)), "Cover");
  return true;
}

fh::Routine FadeOut::Cover(std::function<void()> then) {
  Fade(true);
  // Without a Graphic, Fade does nothing, but the wait still ends and the action still runs.
  co_await fh::WaitForSeconds(kFadeSeconds);
  // The tween may be a frame short of its end; the loader must open under a covered screen.
  if (auto* image = GetComponent<fh::Graphic>()) image->color.a = 1;
  // Cleared before the action, so that a CoverThen made from inside it is not refused.
  covering_ = false;
  then();
}

void FadeOut::Fade(bool fadego) {
  fh::Graphic* image = GetComponent<fh::Graphic>();
  if (!image) return;
  const fh::Color from = image->color;
  // Only alpha changes; a fade to opaque begun at 0.4 still takes the full 0.5 s.
  const fh::Color to{from.r, from.g, from.b, fadego ? 1.0f : 0.0f};
  fh::Tween tw = fh::Tweens::To<fh::Color>(
      *image, [image] { return image->color; }, [image](const fh::Color& c) { image->color = c; }, to,
      kFadeSeconds);
  fh::Tweens::NewSequence().Append(tw).SetLoops(1);
}

}  // namespace Vantor
