/*
 * Decides between the 1x and 2x sprite sets from one build setting and the device's figures. The
 * switcher component makes the decision when it awakes, and the result is kept in an engine
 * service and handed to the sprite library. Until then the stored choice is 1x.
 */
#include "framework/config/sprite_resolution.h"

#include <algorithm>

#include "framework/config/build_config_util.h"
#include "platform/core/application.h"
#include "platform/core/engine.h"
#include "platform/core/reflect.h"
#include "platform/render/sprite_library.h"

namespace Vantor {
namespace {
struct ResolutionChoice : fh::EngineService {
  explicit ResolutionChoice(fh::Engine&) {}
  fh::SpriteResolution resolution = fh::SpriteResolution::X1;
};
}  // namespace

fh::SpriteResolution ChooseSpriteResolution(const SpriteResolutionFacts& f) {
  if (f.disable2x) return fh::SpriteResolution::X1;
  if (f.maxTextureSize < 4096) return fh::SpriteResolution::X1;
  // Both limits must hold, and the shorter side counts, so rotating the screen changes nothing.
  // With large enough textures and 2000 MB, 2048x1536 gets 2x but 1920x1080 stays at 1x; exactly
  // 1000 MB is not enough.
  if (std::min(f.screenWidth, f.screenHeight) >= 1500 && f.memoryMB > 1000) return fh::SpriteResolution::X2;
  return fh::SpriteResolution::X1;
}

fh::SpriteResolution CurrentSpriteResolution() {
  SpriteResolutionFacts f;
  try {
    f.disable2x = BuildConfigUtil::GetBool(SpriteResolutionSwitcher::kDisable2xKey, false);
  } catch (const SettingParseError&) {
    return fh::SpriteResolution::X1;  // an unreadable value keeps "1x"
  }
  f.maxTextureSize = fh::Application::maxTextureSize();
  f.screenWidth = fh::Application::screenWidth();
  f.screenHeight = fh::Application::screenHeight();
  f.memoryMB = fh::Application::systemMemorySize();
  return ChooseSpriteResolution(f);
}

fh::SpriteResolution SelectedSpriteResolution() {
  return fh::Engine::Current().Service<ResolutionChoice>().resolution;
}

void SelectSpriteResolution(fh::SpriteResolution resolution) {
  // The stored choice and the library's setting are changed together here; setting one alone would
  // make SelectedSpriteResolution disagree with the sprites loaded.
  fh::Engine::Current().Service<ResolutionChoice>().resolution = resolution;
  // Sprites named from now on (the next scenes) come from the chosen set.
  fh::SetSpriteResolution(resolution);
}

FH_DEFINE_TYPE(SpriteResolutionSwitcher)
void SpriteResolutionSwitcher::Reflect(fh::TypeBuilder<SpriteResolutionSwitcher>&) {}

void SpriteResolutionSwitcher::Awake() {
  SelectSpriteResolution(fh::SpriteResolution::X1);
  SelectSpriteResolution(CurrentSpriteResolution());
}

}  // namespace Vantor
