// The creatures of the forest scenes that react to touch in their own way. Each listens to the
// touch-gesture service while it is enabled (Birds: from creation to destruction) and acts only on
// gestures that concern its own object; the animations, particles and sounds are scene data.
//
//   Birds               while a finger is held on the bird (a ray from the main camera's depth
//                       along +z, 100 units, whose first hit is the bird), and on a simple tap of
//                       it, its Animator plays `_animateName` on `_layerInt` (kept if already
//                       playing, so a held finger requests it again every frame).
//   BugsController      a touch up on the beetle picks a random hue for its wings, keeping their
//                       saturation and brightness; every frame the wings ease toward it in
//                       hue-saturation-brightness by 2 x the frame's game seconds.
//   BranchController    a touch start on the branch plays `_animation` on its Animator.
//   Dwarf_clouds        finger 0 held on the cloud swaps its default particles for the animal ones;
//                       any touch up schedules `OffEmission` (back to default) 1.7 s later.
//   FrogController      finger 0 held on the frog sets the bool `MouseDownTrigger` of the first
//                       Animator among its children; finger 0 lifting anywhere clears it.
//   HedgeHogController  touch starts on the hedgehog alternate: show the head, then turn out.
//
// A missing animator, particle system or camera is skipped.
#pragma once

#include <string>
#include <vector>

#include "framework/util/animation_reference.h"
#include "platform/anim/color_space.h"
#include "platform/core/component.h"
#include "platform/core/ref.h"
#include "platform/input/gesture_subscriptions.h"

namespace fh {

class AnimatorComponent;
class ParticleSystem;
class SpriteRenderer;

class Birds : public Component {
  FH_COMPONENT(Birds, Component)
 public:
  int _layerInt = 0;
  std::string _animateName;
  Ref<AnimatorComponent> _animate;  ///< run-time: the own animator

  void Awake() override;
  void OnDestroy() override;

 private:
  void PlayState();
  // Heard while disabled too: the perch's animation switches the birds on and off.
  GestureSubscriptions touches_{*this, GestureSubscriptions::Wiring::ByHand};
};

class BugsController : public Component {
  FH_COMPONENT(BugsController, Component)
 public:
  std::vector<Ref<SpriteRenderer>> Wings;
  // Run-time: the wings' colour now and the one they ease toward.
  Hsb _color;
  Hsb _nextColor;

  void Awake() override;
  void OnEnable() override;
  void Update() override;

 private:
  GestureSubscriptions touches_{*this};
};

class BranchController : public Component {
  FH_COMPONENT(BranchController, Component)
 public:
  Vantor::AnimationReference _animation;

  void Awake() override;

 private:
  GestureSubscriptions touches_{*this};
};

class CloudAnimalEmitter : public Component {
  FH_COMPONENT_NAMED(CloudAnimalEmitter, Component, "Dwarf_clouds")
 public:
  Ref<ParticleSystem> particleSystemDefault;
  Ref<ParticleSystem> particleSystemAnimals;

  /// Animal particles off, default particles on.
  void OffEmission();

  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  bool AnimalsEmitting() const;
  GestureSubscriptions touches_{*this};
};

class FrogController : public Component {
  FH_COMPONENT(FrogController, Component)
 public:
  std::string MouseDownTrigger;

  void Awake() override;

 private:
  void Set(bool on);
  GestureSubscriptions touches_{*this};
};

class HedgeHogController : public Component {
  FH_COMPONENT(HedgeHogController, Component)
 public:
  Vantor::AnimationReference _appearHeadAnim;
  Vantor::AnimationReference _turnOutAnim;
  bool _readyToStart = false;  ///< run-time: the head is out, the next touch turns it out

  void Awake() override;

 private:
  GestureSubscriptions touches_{*this};
};

}  // namespace fh
