// The cross-promotion catalogue as the maker's server sends it: whatever the bytes, reading ends,
// and everything it keeps is safe to use: every banner id can name a file of the market folder,
// every kept link is a web page, and every banner has a picture address entry.
#include <string>

#include "fuzz/fuzz_support.h"
#include "promo/catalogue.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const std::string_view text = fh::fuzz::AsText(data, size);
  const Vantor::Catalogue c = Vantor::Catalogue::Parse(text, "English");
  if (!c.ok()) return 0;
  for (const Vantor::Category& category : c.Categories) {
    for (const Vantor::Banner& b : category.Banners) {
      FH_FUZZ_CHECK(Vantor::Catalogue::IsSafeId(b.Id));
      FH_FUZZ_CHECK(b.Url.empty() || Vantor::Catalogue::IsOpenableLink(b.Url));
      FH_FUZZ_CHECK(c.Pictures.count(b.Id) == 1);
      FH_FUZZ_CHECK(b.Category == category.Id);
    }
  }
  return 0;
}
