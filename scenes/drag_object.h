// DragObject: lets the child place the Character inside a frame — one finger moves it, a pinch
// resizes it, a twist turns it, a tap on it plays its next idle reaction — and keeps it touching
// the frame's box. It works on the Character singleton's transform, not on its own object, and turns
// touches into world points through its own camera (`PhotoGameCamera`).
//
// While it is enabled the character's transform belongs to it: on enable it remembers the
// character's world position and local scale, sets the scale to (MaxSize + MinSize) * 0.3 and
// centres the character's touch area in front of the camera (the camera's position plus
// 0.6 x its far clip distance in depth); on disable it puts position and scale back and resets
// the rotation. At Start it switches touch input to multi-touch.
//
//   touch start on the frame object   a one-finger move begins (finger point at depth 2)
//   touch down                        with the move begun and exactly one finger down, the
//                                     character follows the finger in x and y
//   touch up                          the move ends
//   pinch in / out                    the local scale shrinks / grows by pinch delta / 500 on
//                                     every axis, refused unless MinSize.x < new x < MaxSize.x
//   twist                             the character turns about the world depth axis through the
//                                     fingers' midpoint (depth 0) by the twist angle
//   simple tap                        a ray from the camera on the "Character" layer only; a hit
//                                     plays the character's Randomation()
//
// After every move (each touch-down frame), pinch and twist the clip step runs: if the bounds of
// the character's touch area (the collider of its TouchObject; a point at the origin without
// one) do not touch the frame's box, the character moves in x and y by the gap between the point
// of its bounds nearest the screen centre and the frame point nearest that. Without a character,
// camera or frame collider the steps that need them are skipped.
#pragma once

#include "platform/core/component.h"
#include "platform/core/math.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"
#include "platform/physics/bounds.h"

namespace fh {

class BoxCollider;
class Camera;
class Character;

class DragObject : public Component {
  FH_COMPONENT(DragObject, Component)
 public:
  /// The frame's box (data name "BoxCollider"); the character must keep touching it.
  Ref<BoxCollider> frame;
  Ref<Camera> PhotoGameCamera;
  /// Bounds of the character's local scale; only x limits pinching.
  Vec3 MaxSize{1};
  Vec3 MinSize{0};
  Vec3 _prevPos{0};
  Vec3 _startPos{0};
  Vec3 _startScale{1};
  bool _touched = false;

  void Awake() override;
  void Start() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  Vec3 FingerPoint(const Gesture& g, float depth) const;
  Vec3 ScreenCentre() const;
  /// The bounds of the character's touch area; a point at the origin without one.
  static Bounds CharacterBounds(Character& c);
  void Clip(Character& c);
  void Pinch(const Gesture& g, float sign);

  GestureSubscriptions touches_{*this};
  bool holding_ = false;  ///< the character's pose was taken at enable and must be given back
};

}  // namespace fh
