// EngineGestures: the running engine's touch-gesture service, for framework components that react
// to taps (StartEventFromAnotherObject).
//
// One fh::GestureService per fh::Engine, made on first use; the window (or an input script) feeds
// it raw finger input, and it dispatches once per frame in the engine's Input phase, timing taps on
// the real-time clock (fh::Time::realtimeSinceStartup), so a paused game still sees taps.
//
// FIXME: the engine-level gesture service belongs in platform/input; once it exists there, this
// forwards to it.
#pragma once

#include "platform/core/engine.h"
#include "platform/input/gesture_service.h"

namespace Vantor {

class EngineGestures : public fh::EngineService {
 public:
  explicit EngineGestures(fh::Engine& engine);
  ~EngineGestures() override;

  static fh::GestureService& Of(fh::Engine& engine) { return engine.Service<EngineGestures>().service_; }
  static fh::GestureService& Current() { return Of(fh::Engine::Current()); }

 private:
  fh::Engine& engine_;
  fh::GestureService service_;
  int system_ = 0;
};

}  // namespace Vantor
