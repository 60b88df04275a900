#include "device/performance_guards.h"

#include <fmt/format.h>

#include "framework/config/build_config_util.h"
#include "platform/core/application.h"
#include "platform/core/reflect.h"
#include "platform/core/time.h"
#include "platform/render/gui.h"

namespace fh {

FH_DEFINE_TYPE(AndroidFpsChecker)
void AndroidFpsChecker::Reflect(TypeBuilder<AndroidFpsChecker>& t) {
  t.field("probeTime", &AndroidFpsChecker::probeTime)
      .field("targetFps", &AndroidFpsChecker::targetFps)
      .field("OnLowFps", &AndroidFpsChecker::OnLowFps);
}
FH_DEFINE_TYPE(FrameRateSetter)
void FrameRateSetter::Reflect(TypeBuilder<FrameRateSetter>&) {}

void AndroidFpsChecker::Awake() {
  Time::vSyncCount = 0;
  Time::targetFrameRate = 30;
  startTime = float(Time::time);
  devBuild_ = Vantor::BuildConfigUtil::DevelopmentBuild();
}

void AndroidFpsChecker::Update() {
  // Moves a tenth of the way to the newest frame time: from 0.040 s, a frame of 0.050 s gives
  // 0.041 s.
  deltaTime += (Time::unscaledDeltaTime - deltaTime) * 0.1f;
  if (Time::time - startTime >= probeTime && avgFps < targetFps) OnLowFps.Invoke();
}

std::string AndroidFpsChecker::Label(float dt, float fps) {
  return fmt::format("{:.1f} ms ({:.0f} fps)", dt * 1000, fps);
}

void AndroidFpsChecker::OnGUI() {
  // NOTE: before the first frame time is known the smoothed time is 0; no sample is taken then,
  // as 1 / 0 would make the average infinite for the rest of the run.
  if (deltaTime <= 0) return;
  const float fps = 1 / deltaTime;
  fpsAccum += fps;
  fpsProbeCount += 1;
  avgFps = fpsAccum / float(fpsProbeCount);
  if (!devBuild_) return;
  const int w = Application::screenWidth(), h = Application::screenHeight();
  Gui::Label(LabelRect(w, h), Label(deltaTime, fps),
             {.alignment = GuiAnchor::UpperLeft, .fontSize = LabelFontSize(h), .textColor = Color::White()});
}

// NOTE: a strip of 2/100 of the screen height is half the font's size and cut the line through its
// middle; the strip is as tall as the font's whole line (ascent, descent and gap) instead.
Rect AndroidFpsChecker::LabelRect(int width, int height) {
  return {0, 0, float(width), float(LabelFontSize(height) * 2)};
}

void FrameRateSetter::Start() { Time::targetFrameRate = 60; }

}  // namespace fh
