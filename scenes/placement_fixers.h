// Small fix-ups of placement, rotation and fading that scenes hang on objects.
//
//   RotationReseter  every frame the object's world rotation is reset to none.
//   laterotator      after all per-frame updates (LateUpdate) the world rotation becomes `Angles`
//                    (Euler degrees), whatever the animations did to it.
//   Gyrotator        a slight tilt with the device: the rates about x and y of the gyroscope
//                    (dead zone `Minimum`, limited to +-`k`) are the Euler angles in degrees that
//                    the rotation eases toward by 3 x the frame's seconds. With no gyroscope (a
//                    desktop) it does nothing.
//   alphachange      the sprite fades with the horizontal distance d to `Cam`: opaque up to `Min`,
//                    gone from `Max`, and (`Max` - d) / `Max` between (so 0.5 at 10 with the
//                    defaults, not the midpoint of the two bounds).
//   TopAnchorPlacer  when enabled, puts `Target` halfway between `TopAnchor` and the top edge of
//                    the screen as the main camera (a 2D toolkit camera) shows it, centred on the
//                    camera, and again whenever the window's shape or the camera's size changes;
//                    the camera it had to activate for that is deactivated again when disabled.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fh {

class Camera;

class RotationResetter : public Component {
  FH_COMPONENT_NAMED(RotationResetter, Component, "RotationReseter")
 public:
  void Update() override;
};

class LateRotationLock : public Component {
  FH_COMPONENT_NAMED(LateRotationLock, Component, "laterotator")
 public:
  Vec3 Angles{0};  ///< degrees

  void LateUpdate() override;
};

class Gyrotator : public Component {
  FH_COMPONENT(Gyrotator, Component)
 public:
  bool gyro = false;      ///< run-time: the device has a gyroscope and it is on
  float k = 0.1f;         ///< the largest tilt (degrees) either way
  float Minimum = 0.04f;  ///< rates below this count as none

  void Start() override;
  void Update() override;
};

class DistanceAlphaFade : public Component {
  FH_COMPONENT_NAMED(DistanceAlphaFade, Component, "alphachange")
 public:
  Ref<GameObject> Cam;
  float Max = 20;
  float Min = 1;

  /// The alpha at a horizontal distance `d`.
  float Alpha(float d) const;
  void Update() override;
};

class TopAnchorPlacer : public Component {
  FH_COMPONENT(TopAnchorPlacer, Component)
 public:
  Ref<Transform> TopAnchor;
  Ref<Transform> Target;
  Ref<Camera> MainCam;
  // Run-time.
  Vec3 _startPos{0};
  Vec3 top{0};
  Vec3 calc{0};
  bool disable = false;

  void OnEnable() override;
  void OnDisable() override;
  void LateUpdate() override;

 private:
  struct View {
    int width = 0, height = 0;
    float size = 0;
    bool operator==(const View&) const = default;
  };
  static View ViewOf(const Camera& cam);
  void Place();
  View placedFor_;
};

}  // namespace fh
