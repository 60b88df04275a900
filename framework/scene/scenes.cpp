/*
 * Registers in Awake the touch handler that opens the photo scene; the enable and disable hooks
 * switch its subscription on and off.
 */
#include "framework/scene/scenes.h"

#include "platform/core/engine.h"
#include "platform/core/reflect.h"

namespace Vantor {

FH_DEFINE_TYPE(Scenes)

void Scenes::Reflect(fh::TypeBuilder<Scenes>&) {}

void Scenes::Awake() {
  touches_.OnMine(fh::GestureEvent::TouchStart,
                  [](const fh::Gesture&) { fh::Engine::Current().scenes().LoadScene("SnapShoot"); });
}

}  // namespace Vantor
