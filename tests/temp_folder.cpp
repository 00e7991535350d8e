/*
 * Makes a uniquely named folder and removes it, contents and all, when its object is destroyed;
 * temp_path() shares one such folder across the process.
 */
#include "tests/temp_folder.h"

#include <stdlib.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <system_error>

namespace anglestep::testing {

TempFolder::TempFolder() {
  char pattern[] = "/tmp/anglestep-test-XXXXXX";
  // mkdtemp fills in the X's in place, so pattern is a writable array.
  if (::mkdtemp(pattern)) path_ = pattern;
}

TempFolder::~TempFolder() {
  std::error_code ignored;
  // The error_code overload keeps a failed removal from throwing out of the destructor.
  if (!path_.empty()) std::filesystem::remove_all(path_, ignored);
}

std::string temp_path(const std::string& name) {
  static const TempFolder folder;
  return folder.path() + "/" + name;
}

std::string read_file(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void write_file(const std::filesystem::path& path, const std::string& text) {
  std::ofstream(path, std::ios::binary) << text;
}

}  // namespace anglestep::testing
