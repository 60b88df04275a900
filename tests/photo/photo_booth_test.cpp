// The photo booth in a small scene with the shipped booth template, headless, on virtual cameras.
#include <fmt/format.h>
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstring>

#include "app/register_all_types.h"
#include "folks/folk_emotion_controller.h"
#include "menu/scene_ui.h"
#include "photo/booth_press.h"
#include "photo/photo_button.h"
#include "photo/snapshot_script.h"
#include "platform/anim/animator_component.h"
#include "platform/core/clock.h"
#include "platform/core/files.h"
#include "platform/core/game_object.h"
#include "platform/core/resources.h"
#include "platform/core/time.h"
#include "platform/device/device_cameras.h"
#include "platform/device/gallery.h"
#include "platform/device/permissions.h"
#include "platform/input/input.h"
#include "platform/input/input_script.h"
#include "platform/render/camera.h"
#include "platform/render/renderer.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

namespace fs = std::filesystem;
using Vantor::SnapshotScript;

// Obj returns the first object with a given name, so names must stay unique across this scene and
// the booth template it pulls in: the tests also look up the template's own "Live", "Switch",
// "Elements" and "BoothCamera". The booth stands 100 units to the side of the main camera.
constexpr const char* kScene = R"({ "objects": [
  { "name": "Main Camera", "position": [0, 0, -20], "tag": "MainCamera",
    "components": [ {"type": "Camera", "orthographicSize": 4} ] },
  { "name": "Back" },
  { "name": "UI", "components": [ {"type": "SceneUI", "UIElements": ["Back", "PhotoButton"]} ] },
  { "name": "PhotoButton", "position": [4.65, 3.3, -1],
    "components": [ {"type": "BoxCollider", "size": [1.2, 1.2, 1]}, {"type": "PhotoButton"} ] },
  { "name": "PhotoGame", "template": "Templates/PhotoBooth", "position": [100, 0, 0] } ] })";

// A picture in four coloured quarters, so that a photo shows which way up it is.
TexturePtr Quarters(int w, int h) {
  TexturePtr t = Texture::Create({.width = w, .height = h});
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      // Row 0 is the top of the picture. In a 64 x 48 picture, columns 0 to 31 of rows 0 to 23 are
      // red, green lies to their right, blue below them and yellow diagonally opposite. As the
      // four colours differ, a flip or a turn puts a wrong colour at a probed point.
      const bool right = x >= w / 2, bottom = y >= h / 2;
      t->SetPixel(x, y,
                  !bottom ? (right ? Color32{30, 200, 40, 255} : Color32{220, 30, 30, 255})
                          : (right ? Color32{240, 220, 30, 255} : Color32{30, 40, 220, 255}));
    }
  return t;
}

// Rotation, mirroring and facing keep their defaults; a test that needs others sets them on the
// result before it hands the definition to Load.
VirtualCameraDef Still(std::string name, TexturePtr picture) {
  return {.name = std::move(name), .kind = VirtualCameraKind::Still, .picture = std::move(picture)};
}

// A test calls Load first, which fills `booth`, then usually Open, Shoot and one of Save,
// CancelSnapshot or Exit. The calls act on the booth at once or over the next frames, so the tests
// step the harness before they look at the animator state or the saved files.
class PhotoBooth : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterAllTypes();
    // Installed anew for each test, which also makes up for the test that takes the backend away.
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 1024, .height = 768}));
    // The gallery is a folder inside the harness's data folder, so photos never reach a real
    // picture folder and Saved can list them.
    Gallery::SetFolder(h.dataDir() / "Pictures");
  }
  // The gallery folder and the clock source are static state that outlives the fixture. Left in
  // place, a manual clock or a folder of a finished test would carry over into the next one.
  void TearDown() override {
    Gallery::SetFolder({});
    Clock::SetSource(nullptr);
  }

  void Load(std::vector<VirtualCameraDef> cameras) {
    // The cameras must be in place before the scene loads: with none, the "No devices found."
    // message and the disabled photo button are already there when Load returns.
    DeviceCameras::Current().UseVirtualCameras(std::move(cameras));
    auto errors = h.LoadSceneText(kScene);
    ASSERT_TRUE(errors.empty()) << errors.front();
    h.Step();
    // Fetched again on every load, since a test may load the scene several times and the pointer
    // to the previous booth must not be kept.
    booth = SnapshotScript::Instance();
    ASSERT_TRUE(booth);
  }
  void Open() {
    // Goes through the button rather than Init, so permission and authorization are part of every
    // opening. The authorization is answered on a later frame, hence the wait.
    Obj("PhotoButton")->GetComponent<Vantor::PhotoButton>()->OnClick();
    ASSERT_TRUE(h.StepUntil([&] { return booth->isOpen(); }, 10));
    h.Step();  // the first camera frame arrives
  }
  // Also finds inactive objects, by their own name (unique in this scene).
  GameObject* Obj(std::string_view name) {
    for (GameObject* go : h.engine().AllObjects())
      if (go->name() == name) return go;
    ADD_FAILURE() << "no object " << name;
    return nullptr;
  }
  bool InState(const char* name) {
    // The state on layer 0 tells what the booth shows: "camera" is the live view, "shoot" is a
    // taken photo waiting to be kept or thrown away.
    return Obj("PhotoGame")->GetComponent<AnimatorComponent>()->GetCurrentAnimatorStateInfo(0).IsName(name);
  }
  void Shoot() {
    // Works from the live view only; while a photo is shown the shutter does nothing. The step
    // lets the animator change state.
    booth->SnapOnTexture();
    h.Step();
    ASSERT_TRUE(InState("shoot"));
  }
  std::vector<std::string> Saved() {
    auto l = Files::List(h.dataDir() / "Pictures");
    // A folder that can't be listed, for example because no photo has created it yet, counts as
    // empty.
    return l ? *l : std::vector<std::string>{};
  }
  bool DataFolderHasJpeg() {
    // Looks at the top level only. The gallery folder lies one level deeper, so kept photos aren't
    // counted and a hit means a staged file was left behind.
    for (const auto& e : fs::directory_iterator(h.dataDir()))
      if (e.path().extension() == ".jpg") return true;
    return false;
  }

  Harness h;
  SnapshotScript* booth = nullptr;
};

TEST_F(PhotoBooth, OpenShootKeepGivesAJpegOfThePictureInTheFrame) {
  Load({Still("Desk camera", Quarters(640, 480))});
  Open();
  EXPECT_FALSE(Obj("Main Camera")->activeSelf());
  EXPECT_TRUE(InState("camera"));
  ASSERT_TRUE(booth->webCamTexture());
  EXPECT_EQ(booth->webCamTexture()->Width(), 640);

  Shoot();
  booth->Save();
  h.Step(2);
  EXPECT_TRUE(InState("camera")) << "a kept photo goes back to the live view";
  const std::vector<std::string> files = Saved();
  ASSERT_EQ(files.size(), 1u);
  EXPECT_FALSE(DataFolderHasJpeg()) << "the file only passes through the data folder";
  const fs::path saved = h.dataDir() / "Pictures" / files[0];
  struct stat st {};
  ASSERT_EQ(::stat(saved.c_str(), &st), 0);
  // The mask leaves just the permission bits: the owner may read and write, nobody else may do
  // anything.
  EXPECT_EQ(st.st_mode & 0777, 0600u);

  auto bytes = Files::ReadBytes(saved);
  ASSERT_TRUE(bytes);
  // Only the JFIF header before the tables: no Exif, XMP or comment that could carry anything else.
  for (size_t i = 2; i + 4 < bytes->size() && (*bytes)[i + 1] != 0xDA;) {
    // The walk starts at byte 2, after the two-byte start-of-image marker. Each segment is 0xFF, a
    // marker byte and a two-byte length. It stops at 0xDA, the start of scan, because the
    // compressed data after it isn't divided into segments with lengths.
    const uint8_t marker = (*bytes)[i + 1];
    EXPECT_TRUE(marker == 0xE0 || marker < 0xE1 || marker > 0xEF) << "APP marker " << int(marker);
    EXPECT_NE(marker, 0xFE) << "a comment";
    // The length is big-endian and counts its own two bytes but not the marker's two, hence the
    // extra 2. A header of length 0x0010 at offset 2 moves the walk on by 18, to offset 20.
    i += 2 + size_t((*bytes)[i + 2] << 8 | (*bytes)[i + 3]);
  }
  TexturePtr photo = Texture::Decode(std::span<const uint8_t>(*bytes), saved.string());
  ASSERT_TRUE(photo);
  EXPECT_EQ(photo->Width(), 800);  // the save camera's render texture
  EXPECT_EQ(photo->Height(), 600);
  struct Probe {
    int x, y;
    Color32 expected;
  };
  // The live picture fills the save camera's view, upright; the frame's wood only rims it.
  for (const Probe& p : {Probe{200, 150, {220, 30, 30, 255}}, Probe{600, 150, {30, 200, 40, 255}},
                         Probe{200, 450, {30, 40, 220, 255}}, Probe{600, 450, {240, 220, 30, 255}}}) {
    // The probes are the centres of the quarters of an 800 x 600 photo, well away from the rim and
    // the colour borders. The tolerance of 30 allows for JPEG loss and is far below the difference
    // between the quarters' colours.
    const Color32 got = photo->GetPixel(p.x, p.y);
    EXPECT_NEAR(got.r, p.expected.r, 30) << p.x << "," << p.y;
    EXPECT_NEAR(got.g, p.expected.g, 30) << p.x << "," << p.y;
    EXPECT_NEAR(got.b, p.expected.b, 30) << p.x << "," << p.y;
  }
}

TEST_F(PhotoBooth, AFullOrFailingDiskLosesNoPhotoAndLeavesNothingBehind) {
  Load({Still("Desk camera", Quarters(64, 48))});
  Open();
  Shoot();
  // The staged file in the data folder goes through Files; the gallery takes it by a link.
  for (const FileStep step : {FileStep::Write, FileStep::Sync, FileStep::Rename}) {
    for (const int err : {ENOSPC, EIO, EACCES}) {
      // Cleared in each round, so the error text found below must come from this round's failure.
      h.ClearLog();
      Files::InjectFault(step, 1, err, 1);
      // There is no new Shoot in the loop: all nine rounds, three steps by three errors, try to
      // save the same photo, which works only if a failure leaves the booth in its photo state.
      booth->Save();
      h.Step(2);
      // Faults go before the checks, so that one which wasn't used up can't hit the next round or
      // the final save.
      Files::ClearFaults();
      EXPECT_TRUE(Saved().empty()) << int(step) << " " << err;
      EXPECT_FALSE(DataFolderHasJpeg()) << int(step) << " " << err;
      EXPECT_TRUE(h.LogContains(std::strerror(err))) << h.LogText();
    }
  }
  // The photo stayed on screen: the next try keeps it.
  booth->Save();
  h.Step(2);
  EXPECT_EQ(Saved().size(), 1u);
}

TEST_F(PhotoBooth, PhotosSavedInTheSameSecondKeepTheirOwnFiles) {
  // 12:45:10 UTC is 13:45:10 in a zone one hour ahead: names are local time.
  Clock::SetSource(
      std::make_shared<ManualClock>(DateTime::FromCivil(2024, 1, 31, 12, 45, 10), std::chrono::hours(1)));
  // The clock is set before the scene loads and holds one time for all three photos, so they ask
  // for the same base name.
  Load({Still("Desk camera", Quarters(64, 48))});
  EXPECT_EQ(booth->ScreenShotName(), "Fernhollow(2024-01-31_13-45-10)");
  Open();
  for (int i = 0; i < 3; ++i) {
    Shoot();
    booth->Save();
    h.Step(2);
  }
  // The first photo keeps the plain name and numbering starts at _2. The comparison includes the
  // order of the listing; this is also byte order, as '.' comes before '_'.
  EXPECT_EQ(Saved(), (std::vector<std::string>{"Fernhollow(2024-01-31_13-45-10).jpg",
                                               "Fernhollow(2024-01-31_13-45-10)_2.jpg",
                                               "Fernhollow(2024-01-31_13-45-10)_3.jpg"}));
}

TEST_F(PhotoBooth, TwoCamerasSwitchInTurnAndTheChoiceIsKept) {
  Load({Still("Front", Quarters(64, 48)), Still("Back", Quarters(32, 32))});
  Open();
  EXPECT_TRUE(Obj("Switch")->GetComponent<Vantor::ChangeCam>()->interactable());
  std::vector<int> seen{booth->cameraIndex()};
  for (int i = 0; i < 3; ++i) {
    booth->CameraChange();
    // Read before the step: the index changes within the call itself. With two cameras it wraps
    // round, 0, 1, 0, 1.
    seen.push_back(booth->cameraIndex());
    h.Step();
  }
  EXPECT_EQ(seen, (std::vector<int>{0, 1, 0, 1}));
  EXPECT_EQ(booth->webCamTexture()->DeviceName(), "Back");
  // The two pictures differ in size, so the width shows that the second camera's picture is really
  // in use, not just its name.
  EXPECT_EQ(booth->webCamTexture()->Width(), 32);

  Shoot();
  booth->CameraChange();
  EXPECT_EQ(booth->cameraIndex(), 1) << "no switching while a photo is shown";
  booth->Exit();
  Open();
  EXPECT_EQ(booth->webCamTexture()->DeviceName(), "Back") << "reopening keeps the chosen camera";
}

TEST_F(PhotoBooth, OneCameraDisablesTheSwitch) {
  Load({Still("Only", Quarters(64, 48))});
  Open();
  EXPECT_FALSE(Obj("Switch")->GetComponent<Vantor::ChangeCam>()->interactable());
  // The message is the same one that a device without cameras gives, so the log is emptied to tie
  // it to this call.
  h.ClearLog();
  booth->CameraChange();
  EXPECT_EQ(booth->cameraIndex(), 0);
  EXPECT_TRUE(h.LogContains("No devices found."));
}

TEST_F(PhotoBooth, NoCameraDisablesThePhotoButton) {
  Load({});
  EXPECT_TRUE(h.LogContains("No devices found."));
  EXPECT_FALSE(Obj("PhotoButton")->GetComponent<Vantor::PhotoButton>()->interactable());
  EXPECT_FALSE(booth->CanPhoto());
  h.ClearLog();
  // Called directly because the disabled button would not get this far. Init must itself refuse to
  // start without a camera, and Exit must cope with a booth that never opened.
  booth->Init();
  EXPECT_TRUE(h.LogContains("No devices found."));
  EXPECT_FALSE(booth->webCamTexture());
  booth->Exit();
}

TEST_F(PhotoBooth, APhotoThatCannotBeTakenIsNotShown) {
  Load({Still("Desk camera", Quarters(64, 48))});
  Open();
  // Removed only after opening, so the live view is already up and the failure falls on the
  // snapshot alone.
  Renderer::Current().SetBackend(nullptr);  // nothing to draw the photo with
  booth->SnapOnTexture();
  h.Step();
  EXPECT_TRUE(InState("camera"));
  EXPECT_FALSE(booth->photoWasMade());
  EXPECT_GT(h.Count(LogKind::Error), 0);
}

TEST_F(PhotoBooth, LivePictureFitsByAspectRotationAndMirroring) {
  struct Case {
    int w, h, rotation;
    bool mirrored, front;
    Vec3 scale;
  };
  // PhotoSize 5.1 in the template: h = 2.55.
  const Case cases[] = {
      {640, 480, 0, false, false, {3.4f, 2.55f, 0}},    // landscape: wider by width / height
      {480, 640, 90, false, false, {2.55f, 3.4f, 0}},   // portrait: taller by height / width
      {500, 500, 0, false, false, {2.55f, 2.55f, 0}},   // square counts as portrait: r x h
      {640, 480, 180, true, false, {3.4f, -2.55f, 0}},  // mirrored rows flip y
      {640, 480, 270, false, true, {3.4f, -2.55f, 0}},  // so does a front camera
      {640, 480, 0, true, true, {3.4f, 2.55f, 0}},      // and both flip it back
  };
  // Only width against height decides the shape, not the rotation: 640 x 480 gives 2.55 * 640 /
  // 480 = 3.4 wide at any angle. The sign of y is negative when exactly one of mirrored and front
  // is set.
  for (const Case& c : cases) {
    SCOPED_TRACE(testing::Message() << c.w << "x" << c.h << " rot " << c.rotation << " m" << c.mirrored
                                    << " f" << c.front);
    VirtualCameraDef cam = Still("Cam", Quarters(c.w, c.h));
    cam.rotation = c.rotation;
    cam.verticallyMirrored = c.mirrored;
    cam.frontFacing = c.front;
    Load({cam});
    Open();
    Transform& quad = Obj("Live")->transform();
    EXPECT_NEAR(quad.localScale().x, c.scale.x, 1e-4);
    EXPECT_NEAR(quad.localScale().y, c.scale.y, 1e-4);
    EXPECT_EQ(quad.localScale().z, 0);
    const float z = quad.localEulerAngles().z;
    // Brings equal angles to one form before comparing: -90 and 270 both become 270.
    EXPECT_NEAR(std::fmod(z + 360.0f, 360.0f), float(c.rotation), 1e-3);
    booth->Exit();
  }
}

TEST_F(PhotoBooth, ClosingPutsTheSceneBackAndReportsAnEarlierPhoto) {
  Load({Still("Desk camera", Quarters(64, 48))});
  // The listeners refer to these locals, so the booth's last Exit has to happen before the test
  // returns.
  int exits = 0, afterPhoto = 0, inits = 0;
  booth->OnExit.AddListener([&] { ++exits; });
  booth->OnExitAfterPhoto.AddListener([&] { ++afterPhoto; });
  booth->OnInit.AddListener([&] { ++inits; });
  Input& input = Input::Current();
  const LayerMask maskBefore = input.pickableLayers();

  Open();
  EXPECT_EQ(inits, 1);
  // While open, the booth takes over picking: its own layer mask replaces the scene's and its
  // camera is the sole touch camera. Closing has to restore both, which is checked further down
  // against maskBefore.
  EXPECT_EQ(input.pickableLayers(), LayerMask(512));
  ASSERT_EQ(input.touchCameras().size(), 1u);
  EXPECT_EQ(input.touchCameras()[0]->gameObject().name(), "BoothCamera");
  EXPECT_FALSE(Obj("PhotoButton")->activeSelf());
  booth->CancelSnapshot();  // nothing to cancel in the live view
  h.Step();
  EXPECT_TRUE(InState("camera"));
  booth->Exit();
  EXPECT_EQ(afterPhoto, 0);
  EXPECT_EQ(exits, 1);

  Open();
  Shoot();
  const TexturePtr first = booth->photo();
  booth->SnapOnTexture();  // the shutter does nothing while a photo is shown
  EXPECT_EQ(booth->photo(), first);
  booth->CancelSnapshot();
  h.Step();
  EXPECT_TRUE(InState("camera"));
  booth->Exit();
  EXPECT_EQ(afterPhoto, 1) << "a photo was taken, even if thrown away";
  EXPECT_EQ(exits, 2);
  EXPECT_TRUE(Saved().empty());

  EXPECT_TRUE(Obj("Main Camera")->activeSelf());
  EXPECT_TRUE(Obj("PhotoButton")->activeSelf());
  EXPECT_FALSE(Obj("Elements")->activeSelf());
  EXPECT_EQ(input.pickableLayers(), maskBefore);
  ASSERT_EQ(input.touchCameras().size(), 1u);
  EXPECT_EQ(input.touchCameras()[0]->gameObject().name(), "Main Camera");
  EXPECT_FALSE(booth->webCamTexture());

  Open();
  booth->Init();  // a second opening changes nothing
  // Three openings were counted; the extra Init on an open booth raised no fourth event. It also
  // must not overwrite the remembered scene state, or the Exit below couldn't bring the main
  // camera back.
  EXPECT_EQ(inits, 3);
  booth->Exit();
  EXPECT_EQ(afterPhoto, 2) << "every later closing too";
  EXPECT_TRUE(Obj("Main Camera")->activeSelf());
}

TEST_F(PhotoBooth, ThePhotoButtonWaitsForPermissionAndAuthorization) {
  Load({Still("Desk camera", Quarters(64, 48))});
  auto* button = Obj("PhotoButton")->GetComponent<Vantor::PhotoButton>();
  Permissions& permissions = Permissions::Current();

  permissions.SetDenied(Permission::kCamera, true);
  // Pressed directly instead of through Open, which would fail the test when the booth stays shut.
  button->OnClick();
  h.Step(5);
  EXPECT_FALSE(booth->isOpen());
  // The request is recorded even though it is denied, so the last entry proves the button asked.
  EXPECT_EQ(permissions.requests().back(), Permission::kCamera);

  permissions.SetDenied(Permission::kCamera, false);
  button->OnClick();
  EXPECT_FALSE(booth->isOpen()) << "the authorization is answered on a later frame";
  h.Step(2);
  EXPECT_TRUE(booth->isOpen());
}

TEST_F(PhotoBooth, APhotoThatCannotBeSavedStaysOnScreenAndLosesNothing) {
  Load({Still("Desk camera", Quarters(64, 48))});
  Open();
  Shoot();
  booth->Save();
  h.Step(2);
  ASSERT_EQ(Saved().size(), 1u);

  // A file where the folder should be: nothing can be created there, even by root.
  const fs::path blocked = h.dataDir() / "blocked";
  ASSERT_TRUE(Files::WriteAtomic(blocked, std::string_view("x")));
  // The parent of this folder is a regular file, so creating the folder fails.
  Gallery::SetFolder(blocked / "Fernhollow");
  Shoot();
  h.ClearLog();
  booth->Save();
  h.Step(2);
  EXPECT_TRUE(InState("shoot")) << "the photo stays on screen";
  EXPECT_GT(h.Count(LogKind::Error), 0);
  EXPECT_FALSE(DataFolderHasJpeg());
  // Saved always reads Pictures, not the blocked folder, so the one file is the photo kept at the
  // start.
  EXPECT_EQ(Saved().size(), 1u);

  // Storage refused: nothing is written, the photo stays; the save asks for the permission.
  Gallery::SetFolder(h.dataDir() / "Pictures");
  Permissions::Current().SetDenied(Permission::kExternalStorageWrite, true);
  booth->Save();
  h.Step(2);
  EXPECT_TRUE(InState("shoot"));
  EXPECT_EQ(Permissions::Current().requests().back(), Permission::kExternalStorageWrite);
  EXPECT_FALSE(DataFolderHasJpeg());
  EXPECT_EQ(Saved().size(), 1u);
  Permissions::Current().SetDenied(Permission::kExternalStorageWrite, false);

  // The booth goes on working: back to the live view, and a photo saves once the folder can.
  Gallery::SetFolder(h.dataDir() / "Pictures");
  // Still the photo from the second Shoot: it has survived a folder that couldn't be made and a
  // refused permission, and now becomes the second file.
  booth->Save();
  h.Step(2);
  EXPECT_TRUE(InState("camera"));
  EXPECT_EQ(Saved().size(), 2u);
}

// The shipped meadow, played with taps: the photo button, the shutter, keep, close. The folk's
// photo hooks follow the booth.
TEST_F(PhotoBooth, TheMeadowsBoothIsPlayedByTaps) {
  // Load isn't used because it brings its own small scene; the same order holds, with cameras
  // first, then the scene, then the booth instance.
  DeviceCameras::Current().UseVirtualCameras({Still("Desk camera", Quarters(640, 480))});
  auto text = Resources::Load<TextAsset>("Scenes/Meadow.scene");
  ASSERT_TRUE(text);
  auto errors = h.LoadSceneText(text->text, "Meadow");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.StepSeconds(0.5);
  booth = SnapshotScript::Instance();
  ASSERT_TRUE(booth);
  auto* emotions = Obj("Emotions")->GetComponent<FolkEmotionController>();
  auto tap = [&](Camera& camera, const char* object) {
    // The tap goes to where the given camera shows the object, so the camera must be the one
    // taking touches at that moment: the main camera before the booth opens, the booth's own
    // camera after.
    const Vec3 p = camera.WorldToScreenPoint(Obj(object)->transform().position());
    auto parsed = ParseInputScript(fmt::format("frame 0 tap {:.1f} {:.1f}", p.x, p.y));
    ASSERT_TRUE(parsed.ok());
    Input::Current().Play(parsed.script, Time::frameCount);
    h.Step(4);
  };
  Camera& boothCamera = *Obj("BoothCamera")->GetComponent<Camera>();
  tap(*Camera::main(), "PhotoButton");
  h.Step(2);
  ASSERT_TRUE(booth->isOpen());
  EXPECT_TRUE(emotions->_photoGame);
  tap(boothCamera, "Shutter");
  EXPECT_TRUE(InState("shoot"));
  tap(boothCamera, "Keep");
  EXPECT_EQ(Saved().size(), 1u);
  EXPECT_TRUE(InState("camera"));
  tap(boothCamera, "Close");
  EXPECT_FALSE(booth->isOpen());
  EXPECT_FALSE(emotions->_photoGame);
  EXPECT_TRUE(Obj("Main Camera")->activeSelf());
}

// In the dress-up room the booth frames the dressed character: the photo shows it over the camera.
TEST_F(PhotoBooth, TheDressupPhotoShowsTheCharacterOverTheCameraPicture) {
  const Color32 blue{20, 40, 230, 255};
  DeviceCameras::Current().UseVirtualCameras(
      {Still("Desk camera", Texture::Create({.width = 64, .height = 48, .fill = blue}))});
  auto text = Resources::Load<TextAsset>("Scenes/Dressup.scene");
  ASSERT_TRUE(text);
  auto errors = h.LoadSceneText(text->text, "Dressup");
  ASSERT_TRUE(errors.empty()) << errors.front();
  h.Step();
  booth = SnapshotScript::Instance();
  ASSERT_TRUE(booth);
  Open();
  Shoot();
  // The photo is read from memory and never saved, so no JPEG loss is involved.
  const TexturePtr photo = booth->photo();
  ASSERT_TRUE(photo);
  // Each channel must be within 30 of the fill colour. The camera picture is one flat blue, so any
  // other colour in the photo comes from something drawn over it.
  auto isBlue = [&](int x, int y) {
    const Color32 c = photo->GetPixel(x, y);
    return std::abs(c.r - blue.r) < 30 && std::abs(c.g - blue.g) < 30 && std::abs(c.b - blue.b) < 30;
  };
  EXPECT_TRUE(isBlue(80, 80)) << "the camera picture around the character";
  EXPECT_FALSE(isBlue(400, 330)) << "the character in front of it";
}

}  // namespace
}  // namespace fh::test
