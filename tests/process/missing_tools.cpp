// Under CI (CI set) a tool a test looks for and does not find fails that
// test, naming the tool: the set-up installs every tool the tests use, so a
// skip there would hide a missing install step behind a green run.
#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include "tests/process/xvfb.h"

namespace {

[[maybe_unused]] const bool installed = [] {
  const char* ci = std::getenv("CI");
  if (ci && *ci) {
    anglestep::testing::missing_program() = [](const std::string& name) {
      ADD_FAILURE() << name << " is not installed (bash scripts/setup.sh --tests installs it); "
                    << "under CI a test does not skip for a missing tool";
    };
  }
  return true;
}();

}  // namespace
