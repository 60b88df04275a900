/*
 * Compiles a pattern once in the constructor with PCRE2 and runs it against each text given to
 * IsMatch. The compiled code and the match limit live together in Code, and a null code_ marks a
 * pattern that failed to compile.
 */
#include "platform/core/regex.h"

#define PCRE2_CODE_UNIT_WIDTH 8
#include <fmt/format.h>
#include <pcre2.h>  // Required for: the pattern compiler and matcher

#include "platform/core/log.h"

namespace fh {

// Enough for any sane pattern over a form field; a runaway backtrack ends here as "no match".
constexpr uint32_t kMatchLimit = 100000;

struct Regex::Code {
  pcre2_code* code = nullptr;
  pcre2_match_context* context = nullptr;
  // Both free functions accept null, so a partly filled Code can be destroyed.
  ~Code() {
    pcre2_match_context_free(context);
    pcre2_code_free(code);
  }
};

Regex::Regex(std::string_view pattern, RegexOptions options) {
  uint32_t flags = PCRE2_UTF | PCRE2_MATCH_INVALID_UTF | PCRE2_DOLLAR_ENDONLY;
  if (options.ignoreCase) flags |= PCRE2_CASELESS;
  int error = 0;
  PCRE2_SIZE offset = 0;
  pcre2_code* code = pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), flags,
                                   &error, &offset, nullptr);
  if (!code) {
    PCRE2_UCHAR message[256];
    pcre2_get_error_message(error, message, sizeof message);
    Log::Assert(false, fmt::format("Regex: the pattern \"{}\" does not compile at {}: {}", pattern, offset,
                                   reinterpret_cast<const char*>(message)));
    return;
  }
  code_ = std::make_unique<Code>();
  code_->code = code;
  code_->context = pcre2_match_context_create(nullptr);
  pcre2_set_match_limit(code_->context, kMatchLimit);
}

// Defined here because unique_ptr needs the complete Code to delete it.
Regex::~Regex() = default;

bool Regex::IsMatch(std::string_view text) const {
  if (!code_) return false;
  pcre2_match_data* data = pcre2_match_data_create_from_pattern(code_->code, nullptr);
  const int rc = pcre2_match(code_->code, reinterpret_cast<PCRE2_SPTR>(text.data()), text.size(), 0, 0, data,
                             code_->context);
  pcre2_match_data_free(data);
  // A match gives a positive count; no match and errors such as reaching kMatchLimit are negative,
  // so both read as false.
  return rc >= 0;
}

}  // namespace fh
