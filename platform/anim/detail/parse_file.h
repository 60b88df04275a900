// Reads a data file whole and hands its text to a parser, for the loaders of clips and animator
// controllers: a file that cannot be read becomes a result with one error (fh::Files has logged
// it with the path), the same shape as a parse error.
#pragma once

#include <fmt/format.h>

#include <filesystem>
#include <string>

#include "platform/core/files.h"

namespace fh::detail {

/// `parse(text, source)` on the file's text; `Result` has an `errors` list of texts.
template <class Result, class Parse>
Result ParseFile(const std::filesystem::path& file, Parse parse) {
  auto text = Files::ReadText(file);
  if (!text) {
    Result r;
    r.errors.push_back(fmt::format("{}: cannot be read ({})", file.string(), text.error));
    return r;
  }
  return parse(*text, file.string());
}

}  // namespace fh::detail
