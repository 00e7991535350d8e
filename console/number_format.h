#pragma once
// Formatting a real through a numeric field such as "#####.##########".

#include <optional>
#include <string>
#include <string_view>

namespace anglestep {

// The printed text of `value` through `format`, "%" mark included; nullopt
// for a format this service does not take (which is error 5).
std::optional<std::string> format_using(std::string_view format, double value);

}  // namespace anglestep
