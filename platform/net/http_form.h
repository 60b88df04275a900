// HttpForm: the ordered fields of an HTML-style form post, and URL encoding.
//
// A form is sent as `application/x-www-form-urlencoded`: "name=value" pairs joined by "&", in the
// order given (repeated names are kept). In names and values, letters, digits and "-._~" stay as
// they are, a space becomes "+", and every other byte (UTF-8 included) becomes "%XX" in upper case.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace fh {

struct HttpFormField {
  std::string name;
  std::string value;
  bool operator==(const HttpFormField&) const = default;
};

using HttpForm = std::vector<HttpFormField>;

/// The content type of an encoded form.
inline constexpr std::string_view kFormContentType = "application/x-www-form-urlencoded";

/// Percent-encodes `text` for a form or a query component (space as "+").
std::string UrlEncode(std::string_view text);

/// "a=1&b=x+y": the body of a form post.
std::string EncodeForm(const HttpForm& form);

}  // namespace fh
