/*
 * Calls StaticType() on both localization components to register them before use.
 */
#include "localization/register_types.h"

#include "localization/localize_image.h"
#include "localization/localize_text.h"

namespace fh {
void RegisterLocalizationTypes() {
  LocalizeText::StaticType();
  LocalizeImage::StaticType();
}
}  // namespace fh
