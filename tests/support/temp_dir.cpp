/*
 * Creates the folder with mkdtemp, which writes the unique name over the X's in place, and drops
 * filesystem errors when deleting the tree.
 */
#include "tests/support/temp_dir.h"

#include <stdlib.h>  // Required for: mkdtemp()

#include <string>
#include <system_error>

namespace fh::test {

TempDir::TempDir() {
  std::string tmpl = (std::filesystem::temp_directory_path() / "fernhollow-test-XXXXXX").string();
  if (mkdtemp(tmpl.data()) == nullptr) throw std::runtime_error("mkdtemp failed: " + tmpl);
  path_ = tmpl;
}

TempDir::~TempDir() {
  std::error_code ec;
  std::filesystem::remove_all(path_, ec);
}

}  // namespace fh::test
