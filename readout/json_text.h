#pragma once
// The pieces of a JSON Lines record, exact: a real reads back to the same
// double, a big number keeps all its digits.

#include <string>
#include <string_view>

namespace anglestep {

// The shortest decimal that reads back to v (never more than 17 digits);
// "null" for infinities and NaN, which JSON has no numbers for.
std::string json_number(double v);
// UTF-8 text as a JSON string, quotes included.
std::string json_string(std::string_view utf8);

}  // namespace anglestep
