// SnapshotScript: the photo booth of a play scene (one per scene, on the object "PhotoGame").
//
// Closed, the booth's objects (`PhotoGameElements`) are inactive. Init() opens it: the scene's own
// interface gives way to the booth's (SceneUI), the main camera is switched off, the live picture
// of device camera `_cameraIndex` fills the `CameraDisplay` quad, the booth animator enters
// "camera" and touches go through `PhotoGameCamera` alone, to the layers of `TouchMask`. Init() on
// an open booth does nothing.
//
//   live view ("camera")  -- SnapOnTexture -->  photo view ("shoot", trigger "Shoot")
//   photo view            -- CancelSnapshot or a saved photo -->  live view (trigger "Cancel")
//
// A photo is what `SaveCamera` draws into its render texture (the photo's pixel size is that
// texture's size), read back as an RGB picture and shown on `PhotoDisplay`. SaveSnapPicture
// writes it as a JPEG into the data folder, named ScreenShotName() + ".jpg", and on the next
// frame moves it into the gallery (platform/device/gallery.h), whose names never overwrite an
// earlier photo. A photo that cannot be saved (no storage permission, a folder that cannot be
// written) stays on screen (logged); no file of it is left in the data folder. Exit() puts the scene back as
// it was: its interface, its main camera, the touch camera and pickable layers saved at opening; the live
// picture stops.
//
// The live picture fit, each frame while a live texture exists: the quad turns by the picture's
// rotation angle, is `PhotoSize` / 2 high (landscape) or `PhotoSize` / 2 wide (portrait) with the
// other side stretched by the picture's aspect, and flips in y for a mirrored picture and again
// for a front-facing camera. The quad itself carries the picture turned half a turn.
//
// Events: `OnInit` when opened, `OnExitAfterPhoto` then `OnExit` when closed (the first only once
// a photo was ever taken). Without a camera, CameraStart and CameraChange log "No devices found."
// and the display stays empty.
#pragma once

#include <string>
#include <vector>

#include "framework/util/singleton.h"
#include "platform/core/event_list.h"
#include "platform/core/ref.h"
#include "platform/core/routine.h"
#include "platform/device/device_cameras.h"
#include "platform/physics/layers.h"
#include "platform/render/camera_texture.h"
#include "platform/render/texture.h"

namespace fh {
class AnimatorComponent;
class Camera;
class MeshRenderer;
}  // namespace fh

namespace Vantor {

class SnapshotScript : public Singleton<SnapshotScript> {
  FH_COMPONENT(SnapshotScript, fh::Component)
 public:
  fh::Ref<fh::GameObject> PhotoGameElements;
  /// Layers (bit per layer) that touches may pick while the booth is open.
  int TouchMask = -1;
  fh::Ref<fh::Camera> SaveCamera;
  fh::Ref<fh::Camera> PhotoGameCamera;
  fh::Ref<fh::MeshRenderer> CameraDisplay;
  fh::Ref<fh::MeshRenderer> PhotoDisplay;
  /// World units: the live picture's shorter side is half of it.
  float PhotoSize = 1;
  fh::EventList OnExitAfterPhoto;
  fh::EventList OnExit;
  fh::EventList OnInit;

  void Awake() override;
  void Update() override;
  void OnDestroy() override;

  void Init();
  void Exit();
  bool CanPhoto() const;
  bool CanChangeCamera() const;
  void CameraStart(int index);
  void CameraChange();
  void SnapOnTexture();
  void CreatePhoto();
  void CancelSnapshot();
  void Save();
  fh::Routine SaveSnapPicture();
  std::string ScreenShotName() const;

  // For tests and the booth's own buttons.
  int cameraIndex() const { return _cameraIndex; }
  const fh::CameraTexturePtr& webCamTexture() const { return _webCamTexture; }
  const fh::TexturePtr& photo() const { return _photo; }
  bool photoWasMade() const { return _photoWasMade; }
  bool isOpen() const { return open_; }
  /// The gallery file of the last saved photo; empty before one was saved.
  const std::string& lastSavedPath() const { return lastSaved_; }

 private:
  bool InState(const char* state) const;
  void FitLivePicture();

  fh::LayerMask _initMask = ~0u;
  fh::Ref<fh::AnimatorComponent> _animator;
  fh::Ref<fh::Camera> _mainCamera;
  int _cameraIndex = 0;
  fh::CameraTexturePtr _webCamTexture;
  fh::TexturePtr _photo;
  bool _photoWasMade = false;
  std::vector<fh::WebCamDevice> _devices;
  bool open_ = false;
  std::string lastSaved_;
};

}  // namespace Vantor
