#pragma once
// Angles to try, as the window's list (Ctrl+F2) offers them under the
// digit keys 1 to 9: the lessons' angles and a few famous ones. The list's
// words are the editions' (command_line_texts().presets_list), line for
// line in this order.

#include <array>
#include <string_view>

namespace anglestep {

inline constexpr std::array<std::string_view, 9> preset_angles = {
    "90", "72", "60.5", "3.1415927", "31.62278", "137.50776405", "90.1", "51.4285714", "144",
};

}  // namespace anglestep
