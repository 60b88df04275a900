/*
 * Hooks the gesture service into the engine's frame loop for as long as this object lives.
 */
#include "framework/messaging/engine_gestures.h"

#include "platform/core/time.h"

namespace Vantor {

EngineGestures::EngineGestures(fh::Engine& engine) : engine_(engine) {
  system_ = engine.AddSystem(fh::Phase::Input, [this] { service_.Dispatch(fh::Time::realtimeSinceStartup); });
}

EngineGestures::~EngineGestures() { engine_.RemoveSystem(system_); }

}  // namespace Vantor
