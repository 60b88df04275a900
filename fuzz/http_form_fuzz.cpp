// Form and query encoding: any bytes as names and values. The encoded text may hold only the
// unreserved characters, "+", "%XX" escapes and the separators, and decodes back to the input.
#include <string>

#include "fuzz/fuzz_support.h"
#include "platform/net/http_form.h"

namespace {

bool Unreserved(char c) {
  return (c >= 'a' && c <= 'z') || (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '-' || c == '.' ||
         c == '_' || c == '~';
}

int Hex(char c) {
  if (c >= '0' && c <= '9') return c - '0';
  if (c >= 'A' && c <= 'F') return c - 'A' + 10;
  return -1;  // lower-case escapes are not what the encoder writes
}

std::string Decode(std::string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    const char c = text[i];
    if (c == '+') {
      out += ' ';
    } else if (c == '%') {
      FH_FUZZ_CHECK(i + 2 < text.size());
      const int hi = Hex(text[i + 1]);
      const int lo = Hex(text[i + 2]);
      FH_FUZZ_CHECK(hi >= 0 && lo >= 0);
      out += char(hi * 16 + lo);
      i += 2;
    } else {
      FH_FUZZ_CHECK(Unreserved(c));
      out += c;
    }
  }
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  fh::fuzz::Begin();
  const std::string_view text = fh::fuzz::AsText(data, size);
  FH_FUZZ_CHECK(Decode(fh::UrlEncode(text)) == text);

  // The input as fields: one per line, the name before the first '='.
  fh::HttpForm form;
  size_t start = 0;
  while (start <= text.size()) {
    size_t end = text.find('\n', start);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view line = text.substr(start, end - start);
    const size_t eq = line.find('=');
    form.push_back({std::string(line.substr(0, eq)),
                    eq == std::string_view::npos ? "" : std::string(line.substr(eq + 1))});
    start = end + 1;
  }
  const std::string body = fh::EncodeForm(form);
  size_t field = 0;
  size_t at = 0;
  while (at <= body.size()) {
    size_t amp = body.find('&', at);
    if (amp == std::string::npos) amp = body.size();
    const std::string_view pair = std::string_view(body).substr(at, amp - at);
    const size_t eq = pair.find('=');
    FH_FUZZ_CHECK(eq != std::string_view::npos && field < form.size());
    FH_FUZZ_CHECK(Decode(pair.substr(0, eq)) == form[field].name);
    FH_FUZZ_CHECK(Decode(pair.substr(eq + 1)) == form[field].value);
    ++field;
    at = amp + 1;
  }
  FH_FUZZ_CHECK(field == form.size());
  return 0;
}
