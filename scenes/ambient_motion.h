// Ambient motion: scrolling textures and particle systems that tune themselves. No game rule;
// each component changes one thing every frame. Rates are per second of game time.
//
//   watermotioner   the texture offset `TexName` of the object's shared material (its
//                   MeshRenderer's) moves by `Motion` per second: flowing water, drifting caustics.
//   GodRayDust      the same with the offset `_textureName` moving by (`_speedX`, `_speed`).
//   StarRotator     while `_light` is there and on (enabled in an active object), the own renderer
//                   shows and the offset
//                   "_SparkleTex" climbs 0.1 per second; otherwise it is hidden and reset to 0.
//   Snowcontroller  every 10 s the own particle system snows at a new random rate, 0 to 99 per second.
//   leavesFixer     the own particle system emits at its scene rate only while `TargetCamera`'s x is
//                   within [`leftBound`, `rightBound`], else not at all; without a camera or a
//                   particle system the component removes itself.
//   particlefixer   the object stays where `Anchor` is (world position), each frame.
// Shared materials are changed in place: every renderer that shares one scrolls together.
#pragma once

#include <string>

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/core/transform.h"

namespace fh {

class Camera;
class MeshRenderer;
class ParticleSystem;

class TextureScroller : public Component {
  FH_COMPONENT_NAMED(TextureScroller, Component, "watermotioner")
 public:
  std::string TexName = "_MainTex";
  Vec2 Motion{0, 0};  ///< offset per second

  void Update() override;
};

class GodRayDust : public Component {
  FH_COMPONENT(GodRayDust, Component)
 public:
  std::string _textureName = "_MainTex";
  float _speed = 0.1f;  ///< y offset per second
  float _speedX = 0;    ///< x offset per second

  void Update() override;
};

class StarRotator : public Component {
  FH_COMPONENT(StarRotator, Component)
 public:
  Ref<MeshRenderer> _light;

  void Update() override;
};

class SnowController : public Component {
  FH_COMPONENT_NAMED(SnowController, Component, "Snowcontroller")
 public:
  float timer = 0;  ///< run-time, seconds since the last change of rate

  void Update() override;
};

class CameraRangeEmission : public Component {
  FH_COMPONENT_NAMED(CameraRangeEmission, Component, "leavesFixer")
 public:
  float leftBound = 0;
  float rightBound = 0;
  Ref<Camera> TargetCamera;
  // Run-time.
  Ref<ParticleSystem> _ps;
  float _targetEmission = 0;

  void Start() override;
  void Update() override;
};

class FollowAnchorPosition : public Component {
  FH_COMPONENT_NAMED(FollowAnchorPosition, Component, "particlefixer")
 public:
  Ref<Transform> Anchor;

  void Update() override;
};

}  // namespace fh
