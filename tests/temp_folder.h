#pragma once
// A folder of its own under /tmp for one test's files, removed with them
// at the end.

#include <filesystem>
#include <string>

namespace anglestep::testing {

class TempFolder {
 public:
  TempFolder();
  ~TempFolder();
  TempFolder(const TempFolder&) = delete;
  TempFolder& operator=(const TempFolder&) = delete;

  // Empty when no folder could be made.
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

// A path for `name` in a folder of this test process's own, made on first
// use and removed at exit: tests that run side by side never share a file.
std::string temp_path(const std::string& name);

// A whole file's bytes ("" when it cannot be read), and a file written
// with exactly `text`.
std::string read_file(const std::filesystem::path& path);
void write_file(const std::filesystem::path& path, const std::string& text);

}  // namespace anglestep::testing
