// Registers the localization components (LocalizeText, LocalizeImage) with the registry.
#pragma once

namespace fh {
void RegisterLocalizationTypes();
}
