/*
 * Steps through a list of pictures, one per call, in place of a base picture. RandomEnable()
 * advances and starts the timer, TurnBack() waits, and Disable() restores the base; `_index`
 * survives Disable(), so the cycle carries on where it was.
 */
#include "scenes/random_render_enabler.h"

#include "platform/core/reflect.h"
#include "platform/render/render_component.h"

namespace fh {

FH_DEFINE_TYPE(RandomRenderEnabler)
void RandomRenderEnabler::Reflect(TypeBuilder<RandomRenderEnabler>& t) {
  t.field("_targets", &RandomRenderEnabler::_targets)
      .field("_turnBackAfterTime", &RandomRenderEnabler::_turnBackAfterTime)
      .field("Iron", &RandomRenderEnabler::Iron)
      .op("RandomEnable", &RandomRenderEnabler::RandomEnable)
      .op("Disable", &RandomRenderEnabler::Disable);
}

namespace {
void SetRenderer(const Ref<GameObject>& o, bool on) {
  if (!o) return;
  if (RenderComponent* r = o->GetComponent<RenderComponent>()) r->setEnabled(on);
}
}  // namespace

void RandomRenderEnabler::RandomEnable() {
  ++_index;
  if (RenderComponent* iron = Iron.get()) iron->setEnabled(false);
  const int n = int(_targets.size());
  // With three targets the calls show 1, 2, 0; with one, 1 >= 1 gives 0 every time.
  if (_index >= n) _index = 0;
  if (n > 0) {
    if (!_turnBackAfterTime) {
      for (const auto& t : _targets) SetRenderer(t, false);
    }
    SetRenderer(_targets[size_t(_index)], true);
  }
  // The old wait must end first, or it could run Disable() partway through the new variant's ten
  // seconds.
  StopRoutine("TurnBack");
  StartRoutine(TurnBack(), "TurnBack");
}

Routine RandomRenderEnabler::TurnBack() {
  co_await WaitForSeconds(10);
  if (_turnBackAfterTime) Disable();
}

void RandomRenderEnabler::Disable() {
  if (RenderComponent* iron = Iron.get()) iron->setEnabled(true);
  for (const auto& t : _targets) SetRenderer(t, false);
}

}  // namespace fh
