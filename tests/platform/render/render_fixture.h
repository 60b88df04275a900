// A headless engine that draws: a 200x100 software back end behind the Renderer, a resource root
// of the test's own for pictures, and pixel probes of the last frame.
//
// The default camera of SceneText() looks at the origin from z = -10 with orthographicSize 1, so
// one world unit is 50 pixels, x runs from -2 to 2 and y from -1 to 1 across the screen.
#pragma once

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <functional>
#include <string>

#include "platform/core/resources.h"
#include "platform/render/register_types.h"
#include "platform/render/renderer.h"
#include "tests/support/harness.h"

namespace fh::test {

inline constexpr Color32 kRed{255, 0, 0, 255};
inline constexpr Color32 kGreen{0, 255, 0, 255};
inline constexpr Color32 kBlue{0, 0, 255, 255};
inline constexpr Color32 kWhite{255, 255, 255, 255};
/// The test camera's background.
inline constexpr Color32 kBack{0, 0, 0, 255};

class RenderFixture : public ::testing::Test {
 protected:
  void SetUp() override {
    RegisterRenderTypes();
    Renderer::Current().SetBackend(CreateHeadlessBackend({.width = 200, .height = 100}));
    Resources::AddRoot(root());
  }

  std::filesystem::path root() const { return h.dataDir() / "res"; }

  /// Writes a PNG of `w` x `h` pixels below the test's resource root; `paint(x, y)` colours it.
  void WritePng(const std::string& relative, int w, int hgt, const std::function<Color32(int, int)>& paint) {
    std::vector<Color32> px(size_t(w) * size_t(hgt));
    for (int y = 0; y < hgt; ++y)
      for (int x = 0; x < w; ++x) px[size_t(y * w + x)] = paint(x, y);
    std::vector<uint8_t> png = Texture::FromPixels(w, hgt, px)->EncodePng();
    std::filesystem::path file = root() / relative;
    std::filesystem::create_directories(file.parent_path());
    std::ofstream(file, std::ios::binary)
        .write(reinterpret_cast<const char*>(png.data()), std::streamsize(png.size()));
  }
  void WriteSolidPng(const std::string& relative, int w, int hgt, Color32 c) {
    WritePng(relative, w, hgt, [c](int, int) { return c; });
  }

  /// A scene of the test camera followed by `objects` (JSON objects, comma separated).
  std::string SceneText(const std::string& objects, const std::string& camera = "") const {
    return R"({"objects": [{"name": "Main Camera", "tag": "MainCamera", "position": [0, 0, -10],
      "components": [{"type": "Camera", "orthographicSize": 1, "backgroundColor": [0, 0, 0, 1])" +
           camera + "}]}" + (objects.empty() ? "" : ", " + objects) + "]}";
  }
  void Load(const std::string& objects, const std::string& camera = "") {
    auto errors = h.LoadSceneText(SceneText(objects, camera));
    ASSERT_TRUE(errors.empty()) << errors.front();
  }

  /// Runs one frame and reads the screen.
  TexturePtr Frame() {
    h.Step();
    Renderer::Current().backend()->SetTarget({});
    return Renderer::Current().backend()->ReadPixels();
  }

  Harness h;
};

}  // namespace fh::test
