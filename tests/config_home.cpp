// No test reads or writes the window settings of whoever runs the tests:
// each test process, and every run it starts, keeps them in a folder of
// that process's own.
#include <cstdlib>

#include "tests/temp_folder.h"

namespace {

const bool config_home_set = [] {
  ::setenv("XDG_CONFIG_HOME", anglestep::testing::temp_path("config").c_str(), 1);
  return true;
}();

}  // namespace
