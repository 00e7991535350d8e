#pragma once
// Ctrl+F5: the picture saved as an indexed PNG in the current folder, under
// a time-stamped name that never replaces an existing file.

#include <cstdint>
#include <ctime>
#include <string>

namespace anglestep {

// "anglestep-YYYYMMDD-HHMMSS.png", or with "-2", "-3", ... before ".png"
// for the `attempt`-th try (1 is the plain name).
std::string picture_file_name(const std::tm& local_time, int attempt);

// Saves `pixels` (640 x 480 colour indices) in `folder` under the first
// free name for `local_time`. The path written, or "" with `error` set.
std::string save_picture_in_folder(const std::string& folder, const std::tm& local_time,
                                   const uint8_t* pixels, std::string& error);

}  // namespace anglestep
