// Gzip for tests of answers that come compressed: the test's own copy of a file, and a check of
// what a server sent.
#pragma once

#include <string>

namespace fh::test {

/// `text` gzipped, as `gzip -9n` writes it.
std::string Gzip(const std::string& text);
/// The text of one gzip stream; "(not gzip)" when `packed` is not one whole stream.
std::string Gunzip(const std::string& packed);

}  // namespace fh::test
