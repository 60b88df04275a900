/*
 * Builds a url-encoded form body: EncodeForm passes each name and value through UrlEncode, so the
 * only bare "=" and "&" are its own separators.
 */
#include "platform/net/http_form.h"

namespace fh {

std::string UrlEncode(std::string_view text) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  std::string out;
  out.reserve(text.size());
  for (char ch : text) {
    // Unsigned, so a byte of 0x80 or more still gives table indexes of 0 to 15.
    const auto c = static_cast<unsigned char>(ch);
    const bool unreserved = (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') ||
                            c == '-' || c == '.' || c == '_' || c == '~';
    if (unreserved) {
      out += ch;
    } else if (c == ' ') {
      out += '+';
    } else {
      out += '%';
      out += kHex[c >> 4];
      out += kHex[c & 0x0F];
    }
  }
  return out;
}

std::string EncodeForm(const HttpForm& form) {
  std::string out;
  for (const HttpFormField& f : form) {
    // Even an empty first field has written "=", so this test is reliable.
    if (!out.empty()) out += '&';
    out += UrlEncode(f.name);
    out += '=';
    out += UrlEncode(f.value);
  }
  return out;
}

}  // namespace fh
