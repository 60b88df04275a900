// Localization files: the input is the English language file, optionally followed by a line
// "---" and a second file in the language's folder. The table read from them must be what the
// string lookups of a fresh engine answer.
#include "fuzz/fuzz_support.h"
#include "localization/localization.h"
#include "platform/core/application.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const auto [main, extra] = fh::fuzz::SplitAtSeparator(fh::fuzz::AsText(data, size));
  const auto& dir = fh::fuzz::FreshScratch();
  const auto folder = dir / "resources" / "Xml" / "Localization";
  fh::fuzz::WriteFile(folder / "English.xml", main);
  if (!extra.empty()) fh::fuzz::WriteFile(folder / "English" / "more.xml", extra);

  fh::fuzz::HeadlessEngine run(dir / "data", dir / "resources");
  fh::Application::SetSystemLanguage("English");
  const fh::StringTable table = fh::Localization::Load("English");
  FH_FUZZ_CHECK(fh::Localization::Current() == "English");
  FH_FUZZ_CHECK(fh::Localization::Keys() == table.Keys());
  for (const auto& [key, text] : table.Entries()) {
    FH_FUZZ_CHECK(fh::Localization::HasKey(key));
    FH_FUZZ_CHECK(fh::Localization::Get(key) == text);
  }
  return 0;
}
