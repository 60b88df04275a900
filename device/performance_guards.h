// Frame-rate guards for weak devices.
//
// AndroidFpsChecker: at creation it switches vertical sync off and caps the frame rate at 30.
// Every frame it smooths the frame time (`deltaTime` += (frame time - `deltaTime`) x 0.1) and,
// once `probeTime` seconds of game time have passed since creation, raises `OnLowFps` in every
// frame in which the average frame rate is below `targetFps`. The average is the mean of one
// sample (1 / `deltaTime`) per drawing pass since creation, so a slow start weighs for long. In
// development builds the drawing pass also shows "<ms> ms (<fps> fps)" in white at the top left
// (font size 2/50 of the screen height, in a strip tall enough for the whole line).
//
// framerate: asks for 60 frames per second at start. With both in a scene the last to set it
// wins: the checker's 30 at creation, then 60 at the first frame.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/event_list.h"
#include "platform/core/math.h"

namespace fh {

class AndroidFpsChecker : public Component {
  FH_COMPONENT(AndroidFpsChecker, Component)
 public:
  float probeTime = 5;   ///< seconds after creation before the check starts
  float targetFps = 20;  ///< the lowest acceptable average
  EventList OnLowFps;
  // Run-time.
  float deltaTime = 0;
  float startTime = 0;
  float fpsAccum = 0;
  int fpsProbeCount = 0;
  float avgFps = 0;

  void Awake() override;
  void Update() override;
  void OnGUI() override;

  /// "{0:0.0} ms ({1:0.} fps)".
  static std::string Label(float deltaTime, float fps);
  /// The label's font size and its strip at the top left of a screen of `width` x `height`.
  static int LabelFontSize(int height) { return height * 2 / 50; }
  static Rect LabelRect(int width, int height);

 private:
  bool devBuild_ = false;
};

class FrameRateSetter : public Component {
  FH_COMPONENT_NAMED(FrameRateSetter, Component, "framerate")
 public:
  void Start() override;
};

}  // namespace fh
