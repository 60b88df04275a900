/*
 * Calls StaticType() on the character's records and components in one place, so a new component of
 * this group needs its own line here before scene files can name it.
 */
#include "character/register_types.h"

#include "character/change_hair.h"
#include "character/character.h"
#include "character/character_voice_effect.h"
#include "character/hair_color_controller.h"
#include "character/hat_changer.h"
#include "character/web_controller.h"

namespace fh {

void RegisterCharacterTypes() {
  Character::IdleAnimation::StaticType();
  Character::DefaultAnimationRefence::StaticType();
  Character::StaticType();
  ChangeHair::StaticType();
  WebController::StaticType();
  HairColorController::StaticType();
  HatChanger::StaticType();
  CharacterVoiceEffect::StaticType();
}

}  // namespace fh
