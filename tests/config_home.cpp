// No test reads or writes the window settings or the caches of whoever runs
// the tests (the window manager the window tests start logs into its cache):
// each test process, and every run it starts, keeps them in folders of that
// process's own.
#include <cstdlib>

#include "tests/temp_folder.h"

namespace {

const bool config_home_set = [] {
  ::setenv("XDG_CONFIG_HOME", anglestep::testing::temp_path("config").c_str(), 1);
  ::setenv("XDG_CACHE_HOME", anglestep::testing::temp_path("cache").c_str(), 1);
  return true;
}();

}  // namespace
