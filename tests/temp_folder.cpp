/*
 * Makes a private folder with mkdtemp, which fills in the X's of the pattern in place, and removes
 * it with its contents on destruction.
 */
#include "tests/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <system_error>

namespace anglestep::testing {

TempFolder::TempFolder() {
  char pattern[] = "/tmp/anglestep-test-XXXXXX";
  if (::mkdtemp(pattern)) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string temp_path(const std::string& name) {
  static const TempFolder folder;
  return folder.path() + "/" + name;
}

}  // namespace anglestep::testing
