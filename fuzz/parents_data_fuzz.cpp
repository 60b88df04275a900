// The parents' data as the maker's server or the preference store hands it over, the icon container
// and the e-mail check: none may crash, a document that reads must come back the same through the
// stored form, and a container that splits must hold a PNG of the sizes it records.
#include <string>
#include <string_view>

#include "fuzz/fuzz_support.h"
#include "parents/for_parents_data.h"
#include "parents/for_parents_helper.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  if (auto parsed = Vantor::ForParentsData::Parse(text)) {
    auto again = Vantor::ForParentsData::Parse(parsed->ToJson());
    FH_FUZZ_CHECK(again.has_value());
    FH_FUZZ_CHECK(again->ToJson() == parsed->ToJson());
    FH_FUZZ_CHECK(again->apps.size() == parsed->apps.size());
  }

  if (auto parts = Vantor::ForParentsHelper::DivideDimensionedPngToComponents({data, size})) {
    FH_FUZZ_CHECK(parts->png.size() + 4 == size);
    const auto packed =
        Vantor::ForParentsHelper::AppendDimensionsToPng(parts->png, parts->width, parts->height);
    FH_FUZZ_CHECK(packed.size() == size && std::equal(packed.begin(), packed.end(), data));
  }

  // Bounded work on any text, however it backtracks.
  Vantor::ForParentsHelper::IsValidEmail(text.substr(0, 4096));
  return 0;
}
