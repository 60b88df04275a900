#include "app/register_all_types.h"

#include "localization/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/physics/register_types.h"

namespace fh {

void RegisterAllTypes() {
  // Each library's own list; a new library adds its line here.
  RegisterPhysicsTypes();
  RegisterAudioTypes();
  RegisterLocalizationTypes();
}

}  // namespace fh
