#pragma once
// Reading a typed answer as a text: pure, so that it is easy to test and fuzz.

#include <string>
#include <string_view>

namespace anglestep {

// The first item of an answer line, read as a text.
std::string read_text(std::string_view answer);

}  // namespace anglestep
