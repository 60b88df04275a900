/*
 * Runs the registration list of each library, the platform's first, then the framework's and the
 * app features', and last joins the parents' rating view to the promo marketplace with a callback,
 * so that the view gets its link from a function and not from a URL fixed at registration.
 */
#include "app/register_all_types.h"

#include "character/register_types.h"
#include "device/register_types.h"
#include "folks/register_types.h"
#include "framework/net/register_types.h"
#include "framework/register_types.h"
#include "localization/register_types.h"
#include "menu/register_types.h"
#include "parents/rate_us_view.h"
#include "parents/register_types.h"
#include "photo/register_types.h"
#include "platform/anim/register_types.h"
#include "platform/audio/register_types.h"
#include "platform/physics/register_types.h"
#include "platform/render/register_types.h"
#include "platform/ui/register_types.h"
#include "promo/marketplace.h"
#include "promo/register_types.h"
#include "scenes/register_types.h"
#include "voice/register_types.h"

namespace fh {

// The app benchmark calls this for each engine it starts, several times in one process, so a list
// called from here must stand being run again.
void RegisterAllTypes() {
  // Each library's own list; a new library adds its line here.
  RegisterPhysicsTypes();
  RegisterAudioTypes();
  RegisterAnimTypes();
  RegisterRenderTypes();
  RegisterUiTypes();
  RegisterFrameworkTypes();
  RegisterFrameworkNetTypes();
  RegisterLocalizationTypes();
  RegisterCharacterTypes();
  RegisterScenesTypes();
  RegisterMenuTypes();
  RegisterParentsTypes();
  RegisterAppDeviceTypes();
  RegisterVoiceTypes();
  RegisterFolksTypes();
  RegisterPhotoTypes();
  RegisterPromoTypes();
  // The rating view rates on the cross-promotion catalogue's rating link.
  Vantor::RateUsView::SetRatingUrlSource([] { return Vantor::Marketplace::RatingUrl(); });
}

}  // namespace fh
