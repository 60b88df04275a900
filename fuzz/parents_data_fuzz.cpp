// The parents data as the maker's server sends it and as the device keeps it: a document the
// parser takes must come back the same through the stored text, and the stored icons' Base64 text
// must decode only when it would encode back to the same text. The icon container and the e-mail
// check take the same bytes: a container that splits must hold a PNG of the sizes it records, and
// the address pattern must end on any text, however it backtracks.
#include <algorithm>
#include <string>

#include "framework/util/base64.h"
#include "fuzz/fuzz_support.h"
#include "parents/for_parents_data.h"
#include "parents/for_parents_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const std::string_view text = fh::fuzz::AsText(data, size);
  std::string error;
  if (auto parsed = Vantor::ForParentsData::Parse(text, &error)) {
    FH_FUZZ_CHECK(error.empty());
    const std::string stored = parsed->ToJson();
    auto again = Vantor::ForParentsData::Parse(stored, &error);
    FH_FUZZ_CHECK(again);
    FH_FUZZ_CHECK(again->ToJson() == stored);
    FH_FUZZ_CHECK(again->apps.size() == parsed->apps.size());
    for (const Vantor::ApplicationData& app : parsed->apps) {
      if (auto bytes = Vantor::Base64::Decode(app.image))
        FH_FUZZ_CHECK(Vantor::Base64::Encode(*bytes) == app.image);
    }
  } else {
    FH_FUZZ_CHECK(!error.empty());
  }
  if (auto bytes = Vantor::Base64::Decode(text)) FH_FUZZ_CHECK(Vantor::Base64::Encode(*bytes) == text);

  if (auto parts = Vantor::ForParentsHelper::DivideDimensionedPngToComponents({data, size})) {
    FH_FUZZ_CHECK(parts->png.size() + 4 == size);
    const auto packed =
        Vantor::ForParentsHelper::AppendDimensionsToPng(parts->png, parts->width, parts->height);
    FH_FUZZ_CHECK(packed.size() == size && std::equal(packed.begin(), packed.end(), data));
  }
  Vantor::ForParentsHelper::IsValidEmail(text.substr(0, 4096));
  return 0;
}
