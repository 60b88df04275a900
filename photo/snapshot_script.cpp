#include "photo/snapshot_script.h"

#include <fmt/format.h>

#include "menu/scene_ui.h"
#include "photo/pending_photos.h"
#include "photo/photo_name.h"
#include "platform/anim/animator_component.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/log.h"
#include "platform/core/paths.h"
#include "platform/core/reflect.h"
#include "platform/device/gallery.h"
#include "platform/device/permissions.h"
#include "platform/input/input.h"
#include "platform/render/camera.h"
#include "platform/render/mesh.h"
#include "platform/render/mesh_renderer.h"

namespace Vantor {

namespace {
constexpr const char* kNoDevices = "No devices found.";
// What a device camera is asked for: the largest picture it offers.
constexpr fh::IntSize kLargestPicture{9999, 9999};
}  // namespace

FH_DEFINE_TYPE(SnapshotScript)
void SnapshotScript::Reflect(fh::TypeBuilder<SnapshotScript>& t) {
  t.field("PhotoGameElements", &SnapshotScript::PhotoGameElements)
      .field("TouchMask", &SnapshotScript::TouchMask)
      .field("SaveCamera", &SnapshotScript::SaveCamera)
      .field("PhotoGameCamera", &SnapshotScript::PhotoGameCamera)
      .field("CameraDisplay", &SnapshotScript::CameraDisplay)
      .field("PhotoDisplay", &SnapshotScript::PhotoDisplay)
      .field("PhotoSize", &SnapshotScript::PhotoSize)
      .field("OnExitAfterPhoto", &SnapshotScript::OnExitAfterPhoto)
      .field("OnExit", &SnapshotScript::OnExit)
      .field("OnInit", &SnapshotScript::OnInit)
      .op("Init", &SnapshotScript::Init)
      .op("Exit", &SnapshotScript::Exit)
      .op("CameraStart", &SnapshotScript::CameraStart)
      .op("CameraChange", &SnapshotScript::CameraChange)
      .op("SnapOnTexture", &SnapshotScript::SnapOnTexture)
      .op("CreatePhoto", &SnapshotScript::CreatePhoto)
      .op("CancelSnapshot", &SnapshotScript::CancelSnapshot)
      .op("Save", &SnapshotScript::Save)
      .routine("SaveSnapPicture", &SnapshotScript::SaveSnapPicture);
}

//------------------------------------------------------------------------------------------------
// [SECTION] Creation
//------------------------------------------------------------------------------------------------

void SnapshotScript::Awake() {
  // Read here rather than at Start, so that the photo button's Start already sees the cameras.
  _devices = fh::DeviceCameras::devices();
  _animator = GetComponent<fh::AnimatorComponent>();
  if (PhotoGameElements) PhotoGameElements->SetActive(false);
  if (!CameraDisplay) return;
  fh::GameObject& display = CameraDisplay->gameObject();
  fh::MeshFilter* filter = display.GetComponent<fh::MeshFilter>();
  if (!filter) filter = display.AddComponent<fh::MeshFilter>();
  // NOTE: the texture coordinates put the picture on the quad turned half a turn.
  auto quad = std::make_shared<fh::Mesh>();
  quad->name = "CameraQuad";
  quad->vertices = {{-1, 1, 0}, {1, 1, 0}, {-1, -1, 0}, {1, -1, 0}};
  quad->uv = {{1, 0}, {0, 0}, {1, 1}, {0, 1}};
  quad->triangles = {2, 1, 0, 2, 3, 1};
  quad->RecalculateNormals();
  quad->RecalculateBounds();
  filter->sharedMesh = quad;
}

void SnapshotScript::OnDestroy() {
  if (_webCamTexture) _webCamTexture->Stop();
  _webCamTexture.reset();
}

bool SnapshotScript::CanPhoto() const { return !_devices.empty(); }
bool SnapshotScript::CanChangeCamera() const { return _devices.size() > 1; }

bool SnapshotScript::InState(const char* state) const {
  return _animator && _animator->GetCurrentAnimatorStateInfo(0).IsName(state);
}

//------------------------------------------------------------------------------------------------
// [SECTION] Opening and closing
//------------------------------------------------------------------------------------------------

void SnapshotScript::Init() {
  // Opening an open booth would take its own camera for the scene's and lose that on closing.
  if (open_) return;
  if (SceneUI* ui = SceneUI::Instance()) ui->SetUIEnabled(false);
  if (PhotoGameElements) PhotoGameElements->SetActive(true);
  _mainCamera = fh::Camera::main();
  if (_mainCamera) _mainCamera->gameObject().SetActive(false);
  CameraStart(_cameraIndex);
  if (_animator) _animator->Play("camera", 0, 0);
  fh::Input& input = fh::Input::Current();
  _initMask = input.pickableLayers();
  input.ClearTouchCameras();
  input.AddTouchCamera(PhotoGameCamera.get());
  input.setPickableLayers(fh::LayerMask(TouchMask));
  open_ = true;
  OnInit.Invoke();
}

void SnapshotScript::Exit() {
  if (SceneUI* ui = SceneUI::Instance()) ui->SetUIEnabled(true);
  if (PhotoGameElements) PhotoGameElements->SetActive(false);
  if (_mainCamera) _mainCamera->gameObject().SetActive(true);
  fh::Input& input = fh::Input::Current();
  input.setPickableLayers(_initMask);
  input.ClearTouchCameras();
  input.AddTouchCamera(_mainCamera.get());
  if (_webCamTexture) {
    _webCamTexture->Stop();
    _webCamTexture.reset();
  }
  open_ = false;
  if (_photoWasMade) OnExitAfterPhoto.Invoke();
  OnExit.Invoke();
}

//------------------------------------------------------------------------------------------------
// [SECTION] Live picture
//------------------------------------------------------------------------------------------------

void SnapshotScript::CameraStart(int index) {
  if (_devices.empty()) {
    fh::Log::Info(kNoDevices);
    return;
  }
  if (index < 0 || index >= int(_devices.size())) index = 0;
  auto feed = fh::DeviceCameras::Current().OpenFeed(_devices[size_t(index)].name, kLargestPicture);
  if (_webCamTexture) {
    _webCamTexture->Stop();
    _webCamTexture->SetFeed(std::move(feed));
  } else {
    _webCamTexture = fh::CameraTexture::Create(std::move(feed));
  }
  if (CameraDisplay) CameraDisplay->material().mainTexture = _webCamTexture->Texture();
  _webCamTexture->Play();
}

void SnapshotScript::CameraChange() {
  if (!InState("camera")) return;
  if (_devices.size() > 1) {
    _cameraIndex = (_cameraIndex + 1) % int(_devices.size());
    CameraStart(_cameraIndex);
  } else {
    fh::Log::Info(kNoDevices);
  }
}

void SnapshotScript::Update() {
  if (_webCamTexture) FitLivePicture();
}

void SnapshotScript::FitLivePicture() {
  if (!CameraDisplay) return;
  const float r = float(_webCamTexture->Height()) / float(_webCamTexture->Width());
  const float h = PhotoSize / 2;
  fh::Transform& quad = CameraDisplay->transform();
  quad.setLocalEulerAngles({0, 0, float(_webCamTexture->VideoRotationAngle())});
  fh::Vec3 scale{r < 1 ? h / r : h, r < 1 ? h : r * h, 0};
  if (_webCamTexture->VideoVerticallyMirrored()) scale.y = -scale.y;
  if (_cameraIndex >= 0 && _cameraIndex < int(_devices.size()) &&
      _devices[size_t(_cameraIndex)].isFrontFacing) {
    scale.y = -scale.y;
  }
  quad.setLocalScale(scale);
}

//------------------------------------------------------------------------------------------------
// [SECTION] Photo
//------------------------------------------------------------------------------------------------

void SnapshotScript::SnapOnTexture() {
  if (!InState("camera")) return;
  const fh::TexturePtr before = _photo;
  CreatePhoto();
  // A photo that could not be taken (logged) must not show, and later save, the previous one.
  if (_photo != before && _animator) _animator->SetTrigger("Shoot");
}

void SnapshotScript::CreatePhoto() {
  if (!SaveCamera) {
    fh::Log::Error("SnapshotScript: no SaveCamera to take the photo with");
    return;
  }
  SaveCamera->Render();
  // The read back is 8-bit RGBA; the photo is opaque RGB, so alpha is set to full.
  fh::TexturePtr read = SaveCamera->ReadTargetPixels();
  if (!read) return;
  std::vector<fh::Color32> px(read->Pixels().begin(), read->Pixels().end());
  for (auto& p : px) p.a = 255;
  read->SetPixels(px);
  read->SetFilter(fh::FilterMode::Bilinear);
  _photo = read;
  if (PhotoDisplay) PhotoDisplay->material().mainTexture = _photo;
  _photoWasMade = true;
}

void SnapshotScript::CancelSnapshot() {
  if (InState("shoot") && _animator) _animator->SetTrigger("Cancel");
}

void SnapshotScript::Save() { StartRoutine(SaveSnapPicture(), "SaveSnapPicture"); }

std::string SnapshotScript::ScreenShotName() const { return PhotoFileStem(fh::Clock::Now()); }

fh::Routine SnapshotScript::SaveSnapPicture() {
  using fh::Permissions;
  if (!Permissions::HasUserAuthorizedPermission(fh::Permission::kExternalStorageWrite)) {
    Permissions::RequestUserPermission(fh::Permission::kExternalStorageWrite);
  }
  // Without the permission the photo could not reach the Pictures folder: nothing is written and
  // the photo stays on screen, so the child can keep it once the permission is given.
  if (!Permissions::HasUserAuthorizedPermission(fh::Permission::kExternalStorageWrite)) {
    fh::Log::Error("SnapshotScript: the photo was not saved: no permission to write to the Pictures folder");
    co_return;
  }
  if (!_photo) {
    fh::Log::Error("SnapshotScript: no photo to save");
    co_return;
  }
  const std::vector<uint8_t> jpeg = _photo->EncodeJpeg();
  if (jpeg.empty()) co_return;
  const std::string stem = ScreenShotName();
  // Staged whole first: a run that ends before the move below leaves it for the next start to
  // finish (PendingPhotos).
  auto staged = PendingPhotos::Stage(stem, jpeg);
  if (!staged) co_return;
  co_await fh::EndOfFrame();
  auto saved = fh::Gallery::SaveExistingFile(*staged);
  if (!saved) {
    // The photo stays on screen for another try; nothing of it is left behind in the data folder.
    fh::Files::Delete(*staged);
    co_return;
  }
  lastSaved_ = saved->string();
  fh::Log::Info("Photo saved: " + saved->filename().string());
  CancelSnapshot();
}

}  // namespace Vantor
