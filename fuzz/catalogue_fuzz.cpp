// The cross-promotion catalogue: a document is refused with a reason or read into records whose
// banner ids can safely name files of the market folder and whose links open only the web.
#include "fuzz/fuzz_support.h"
#include "promo/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const Vantor::Catalogue c = Vantor::Catalogue::Parse(fh::fuzz::AsText(data, size), "English");
  if (!c.ok()) return 0;
  for (const Vantor::Category& category : c.Categories) {
    for (const Vantor::Banner& banner : category.Banners) {
      FH_FUZZ_CHECK(Vantor::Catalogue::IsSafeId(banner.Id));
      FH_FUZZ_CHECK(banner.Url.empty() || Vantor::Catalogue::IsOpenableLink(banner.Url));
      FH_FUZZ_CHECK(c.Pictures.contains(banner.Id));
    }
  }
  for (const auto& [id, src] : c.Pictures)
    FH_FUZZ_CHECK(id == "background" || Vantor::Catalogue::IsSafeId(id));
  return 0;
}
