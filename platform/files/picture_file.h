#pragma once
// Ctrl+F5 and Ctrl+F7 in the window: the picture saved as an indexed PNG,
// or a recording, under the naming rule of picture_name.h, never replacing
// an existing file.

#include <cstdint>
#include <ctime>
#include <string>
#include <string_view>

namespace anglestep {

// Saves `pixels` (640 x 480 colour indices) in `folder` under the first
// free name for `when`. The path written, or "" with `error` set.
std::string save_picture_in_folder(const std::string& folder, const std::string& program, std::time_t when,
                                   const uint8_t* pixels, std::string& error);

// The same for a file's whole `bytes`, named with `extension` (".gif").
std::string save_file_in_folder(const std::string& folder, const std::string& program, std::time_t when,
                                const std::string& extension, std::string_view bytes, std::string& error);

}  // namespace anglestep
