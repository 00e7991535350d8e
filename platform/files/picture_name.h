#pragma once
// The names of saved pictures, recordings and key scripts, in the window and the page: one
// rule for every backend, from the program's name and the moment in UTC.

#include <ctime>
#include <string>

namespace anglestep {

// "<program>-YYYYMMDDTHHMMSS.png" for `when` in UTC, or with "-2", "-3",
// ... before ".png" for the `attempt`-th try (1 is the plain name). A
// recording takes the same name with its own `extension` (".gif").
std::string picture_file_name(const std::string& program, std::time_t when, int attempt = 1,
                              const std::string& extension = ".png");

}  // namespace anglestep
