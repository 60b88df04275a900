/*
 * Calls StaticType() on the types the folks' scene data is built from, with value types placed
 * ahead of the components that hold them, such as Food before FolkFeeder and Gradient before
 * FolkHealthBar.
 */
#include "folks/register_types.h"

#include "folks/folk_dying_coeff_debug.h"
#include "folks/folk_emotion_controller.h"
#include "folks/folk_feeder.h"
#include "folks/folk_health_bar.h"
#include "folks/folks_life_support_system.h"
#include "folks/prize_chest_controller.h"
#include "platform/anim/gradient.h"

namespace fh {

void RegisterFolksTypes() {
  GradientColorKey::StaticType();
  Gradient::StaticType();
  Food::StaticType();
  Char::StaticType();
  FolksLifeSupportSystem::StaticType();
  FolkDyingCoeffDebug::StaticType();
  FolkFeeder::StaticType();
  FolkEmotionController::StaticType();
  FolkHealthBar::StaticType();
  Prize::StaticType();
  PrizeChestController::StaticType();
  SingleAnimationPlayer::StaticType();
}

}  // namespace fh
