/*
 * Runs CameraTexture on virtual cameras, so no hardware is needed, and checks the RGB24 row
 * conversion on plain bytes. UseVirtualCameras sets the device list, OpenFeed picks a camera by
 * name, and CameraTexture::Create wraps the feed. Play then starts it, and pictures arrive while
 * the harness steps, so the frame counts follow from the steps made after Play.
 */
#include <gtest/gtest.h>

#include "platform/device/device_cameras.h"
#include "platform/device/v4l2_camera.h"
#include "platform/render/camera_texture.h"
#include "tests/support/harness.h"

namespace fh::test {
namespace {

TEST(Cameras, APatternCameraMovesEveryFrameAndAStoppedOneKeepsItsLastPicture) {
  Harness h;
  DeviceCameras::Current().UseVirtualCameras({{.name = "Pattern", .width = 240, .height = 40}});
  ASSERT_EQ(DeviceCameras::devices().size(), 1u);
  // The request is far larger than the camera's 240 x 40; the size read after Play is the camera's
  // own.
  auto live = CameraTexture::Create(DeviceCameras::Current().OpenFeed("Pattern", {9999, 9999}));
  EXPECT_EQ(live->Width(), 16) << "nothing known before it plays";
  ASSERT_TRUE(live->Play());
  EXPECT_EQ(live->Width(), 240);
  EXPECT_EQ(live->Height(), 40);

  h.Step();
  ASSERT_EQ(live->FramesShown(), 1u);
  // Copied out, because the next step changes the texture and both pictures are compared
  // afterwards.
  const std::vector<Color32> first(live->Texture()->Pixels().begin(), live->Texture()->Pixels().end());
  h.Step();
  EXPECT_EQ(live->FramesShown(), 2u);
  EXPECT_TRUE(live->DidUpdateThisFrame());
  const std::vector<Color32> second(live->Texture()->Pixels().begin(), live->Texture()->Pixels().end());
  EXPECT_NE(first, second) << "the white bar moved";

  live->Stop();
  // Several steps, so that a feed still running would raise the count above 2; the update flag,
  // true after the last live frame, must also fall back.
  h.Step(3);
  EXPECT_EQ(live->FramesShown(), 2u);
  EXPECT_FALSE(live->DidUpdateThisFrame());
  EXPECT_EQ(std::vector<Color32>(live->Texture()->Pixels().begin(), live->Texture()->Pixels().end()), second);
}

TEST(Cameras, AStillCameraShowsItsPictureOnceWithWhatItReports) {
  Harness h;
  TexturePtr picture = Texture::Create({.width = 8, .height = 6, .fill = {10, 20, 30, 255}});
  // One red corner marks the orientation: it is still at (0, 0) below, so rotation and mirroring
  // are reported and not applied to the pixels.
  picture->SetPixel(0, 0, {255, 0, 0, 255});
  DeviceCameras::Current().UseVirtualCameras({{.name = "Selfie",
                                               .kind = VirtualCameraKind::Still,
                                               .picture = picture,
                                               .frontFacing = true,
                                               .rotation = 90,
                                               .verticallyMirrored = true},
                                              {.name = "Pattern", .width = 32, .height = 32}});
  const auto devices = DeviceCameras::devices();
  ASSERT_EQ(devices.size(), 2u);
  EXPECT_TRUE(devices[0].isFrontFacing);
  EXPECT_FALSE(devices[1].isFrontFacing);

  auto live = CameraTexture::Create(DeviceCameras::Current().OpenFeed("Selfie", {9999, 9999}));
  // Held from before Play to compare at the end, after the picture has gone from 8 x 6 to 32 x 32.
  const TexturePtr texture = live->Texture();
  ASSERT_TRUE(live->Play());
  h.Step(4);
  EXPECT_EQ(live->FramesShown(), 1u) << "a still picture is uploaded once";
  EXPECT_EQ(live->Texture()->GetPixel(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(live->VideoRotationAngle(), 90);
  EXPECT_TRUE(live->VideoVerticallyMirrored());

  // Changing the feed stops playback, so Play must be called again before the new camera delivers.
  live->SetFeed(DeviceCameras::Current().OpenFeed("Pattern", {9999, 9999}));
  EXPECT_FALSE(live->IsPlaying());
  ASSERT_TRUE(live->Play());
  h.Step();
  EXPECT_EQ(live->DeviceName(), "Pattern");
  EXPECT_EQ(live->Width(), 32);
  EXPECT_EQ(live->Texture(), texture) << "a material keeps showing the same texture";
}

TEST(Cameras, UnknownNamesMissingPicturesAndNoCameraAtAll) {
  Harness h;
  DeviceCameras::Current().UseVirtualCameras({});
  EXPECT_TRUE(DeviceCameras::devices().empty());
  EXPECT_EQ(DeviceCameras::Current().OpenFeed("Nope", {640, 480}), nullptr);
  EXPECT_TRUE(h.LogContains("Camera \"Nope\": no such camera"));

  EXPECT_EQ(DeviceCameras::LoadStill(h.dataDir() / "missing.png"), nullptr);
  // A null feed, as OpenFeed returns for an unknown name, is accepted here and shows up as Play
  // returning false.
  auto live = CameraTexture::Create(nullptr);
  EXPECT_FALSE(live->Play());
  DeviceCameras::Current().UseVirtualCameras({{.name = "Empty", .kind = VirtualCameraKind::Still}});
  EXPECT_FALSE(CameraTexture::Create(DeviceCameras::Current().OpenFeed("Empty", {1, 1}))->Play());
}

TEST(Cameras, DeviceFramesConvertRowByRowAndShortOnesAreRefused) {
  // 2x2 pixels in rows of 8 bytes (2 bytes of padding each); the last row may stop after its pixels.
  const std::vector<uint8_t> raw = {1, 2, 3, 4, 5, 6, 0, 0, 7, 8, 9, 10, 11, 12};
  std::vector<Color32> out;
  // The second row starts at byte 8 and needs 2 * 3 bytes, so 8 + 6 = 14 bytes are enough, exactly
  // what raw holds.
  ASSERT_TRUE(Rgb24ToRgba(raw, 2, 2, 8, out));
  EXPECT_EQ(out, (std::vector<Color32>{{1, 2, 3, 255}, {4, 5, 6, 255}, {7, 8, 9, 255}, {10, 11, 12, 255}}));
  EXPECT_FALSE(Rgb24ToRgba(std::span(raw).first(13), 2, 2, 8, out)) << "a byte short";
  // A row of 2 pixels takes 6 bytes, so a stride of 5 would make rows overlap.
  EXPECT_FALSE(Rgb24ToRgba(raw, 2, 2, 5, out)) << "rows narrower than their pixels";
  EXPECT_FALSE(Rgb24ToRgba(raw, 0, 2, 8, out));
}

}  // namespace
}  // namespace fh::test
