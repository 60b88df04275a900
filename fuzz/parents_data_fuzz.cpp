// The parents data as the maker's server sends it and as the device keeps it: a document the
// parser takes must come back the same through the stored text, and the stored icons' Base64 text
// must decode only when it would encode back to the same text.
#include <string>

#include "framework/util/base64.h"
#include "fuzz/fuzz_support.h"
#include "parents/for_parents_data.h"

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
  return 0;
}
