// Regex: a compiled regular expression for checks of outside text, with look-ahead and
// look-behind (the PCRE2 dialect).
//
//   static const fh::Regex pattern("^[a-z]+$", {.ignoreCase = true});
//   pattern.IsMatch("Hello");   // true
//
// Texts are UTF-8; invalid UTF-8 never matches a character class but cannot crash the match.
// "$" matches only at the very end of the text (never before a final line feed), so an anchored
// pattern checks the whole text. Each match is bounded in work, so a hostile text that would make
// the pattern backtrack without end simply does not match. A pattern that does not compile is a
// programmer's error: an assert line names it, and the Regex then matches nothing.
#pragma once

#include <memory>
#include <string>
#include <string_view>

namespace fh {

struct RegexOptions {
  bool ignoreCase = false;
};

class Regex {
 public:
  explicit Regex(std::string_view pattern, RegexOptions options = {});
  ~Regex();
  Regex(const Regex&) = delete;
  Regex& operator=(const Regex&) = delete;

  bool ok() const { return code_ != nullptr; }
  /// True when the pattern matches somewhere in `text` (anchor it for a whole-text check).
  bool IsMatch(std::string_view text) const;

 private:
  struct Code;
  std::unique_ptr<Code> code_;
};

}  // namespace fh
