#pragma once
// Runs a deliverable as a child process and collects what it printed.

#include <string>
#include <vector>

namespace anglestep::testing {

struct ProcessResult {
  int status = -1;      // exit status, or 128 + signal
  std::string out;      // standard output
  std::string err;      // standard error
  long max_rss_kib = 0;  // the child's peak resident memory
};

// argv[0] is the program path. `env` entries "NAME=value" are added to (or
// replace in) the environment; "NAME" alone removes NAME.
ProcessResult run_process(const std::vector<std::string>& argv,
                          const std::vector<std::string>& env = {},
                          const std::string& input = "");

}  // namespace anglestep::testing
