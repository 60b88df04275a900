#include "character/register_types.h"

#include "character/change_hair.h"
#include "character/character.h"
#include "character/web_controller.h"

namespace fh {

void RegisterCharacterTypes() {
  Character::IdleAnimation::StaticType();
  Character::DefaultAnimationRefence::StaticType();
  Character::StaticType();
  ChangeHair::StaticType();
  WebController::StaticType();
}

}  // namespace fh
