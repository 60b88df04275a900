// PhotoButton: the play scene's button that opens the photo booth.
//
// A tap (or its bound operation "OnClick"): without the camera permission it asks for it and stops
// (the child taps again once it is granted). With it, the platform's camera authorization is
// asked for; once the request is answered the button waits, frame by frame, until the
// authorization is granted and then opens the booth (SnapshotScript::Init). A new tap restarts
// the wait.
//
// When it starts it asks for a missing camera permission too; with the permission it is
// interactable exactly when the scene's booth has a camera (else dimmed and logged "No devices
// found."); without it, it stays as the scene set it. A tap on the dimmed button is never dead: it
// shakes its head (a short wiggle) and plays the AudioSource on its object, if there is one.
#pragma once

#include "photo/booth_press.h"
#include "platform/core/routine.h"

namespace Vantor {

class PhotoButton : public BoothPress {
  FH_COMPONENT(PhotoButton, BoothPress)
 public:
  PhotoButton() { pressOnTap_ = true; }
  void Start() override;
  void OnClick();

 protected:
  void Pressed() override { OnClick(); }
  void PressedWhileOff() override;

 private:
  fh::Routine Open();
};

}  // namespace Vantor
