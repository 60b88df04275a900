// BoothPress: the base of the booth's press targets (and the photo button): a sprite on a collider
// that reacts when a finger goes down on it (or, for the photo button, on a tap), and that can be
// made not interactable, which dims its sprite; a press then gets PressedWhileOff instead.
//
// The press targets of the open booth, each calling the scene's SnapshotScript:
//   Snapshot    SnapOnTexture()
//   SnapSave    finds the object "PhotoGame" and starts its routine "SaveSnapPicture" by name
//   ChangeCam   CameraChange(); not interactable unless CanChangeCamera() (checked when it starts)
//   Close       Exit()
#pragma once

#include "platform/core/component.h"
#include "platform/input/gesture_subscriptions.h"

namespace Vantor {

class BoothPress : public fh::Component {
  FH_COMPONENT(BoothPress, fh::Component)
 public:
  void Awake() override;

  bool interactable() const { return interactable_; }
  /// Off dims the sprite on the same object to half its opacity and ignores presses.
  void SetInteractable(bool on);

 protected:
  /// Called for a press while interactable.
  virtual void Pressed() {}
  /// Called for a press while not interactable (nothing by default).
  virtual void PressedWhileOff() {}
  /// A simple tap instead of the finger going down.
  bool pressOnTap_ = false;

 private:
  fh::GestureSubscriptions touches_{*this};
  bool interactable_ = true;
};

class Snapshot : public BoothPress {
  FH_COMPONENT(Snapshot, BoothPress)
 protected:
  void Pressed() override;
};

class SnapSave : public BoothPress {
  FH_COMPONENT(SnapSave, BoothPress)
 protected:
  void Pressed() override;
};

class ChangeCam : public BoothPress {
  FH_COMPONENT(ChangeCam, BoothPress)
 public:
  void Start() override;

 protected:
  void Pressed() override;
};

class Close : public BoothPress {
  FH_COMPONENT(Close, BoothPress)
 protected:
  void Pressed() override;
};

}  // namespace Vantor
