#pragma once
// Reading a typed answer as a number: pure, so that it is easy to test and fuzz.

#include <string_view>

namespace anglestep {

struct NumberReading {
  double value = 0.0;  // what the receiving variable holds
  int fault = 0;       // 0, or the arithmetic fault that storing it raised (6: overflow)
};

// The first item of an answer line, read as a number. Never refuses: an
// answer without digits reads as 0.
NumberReading read_number(std::string_view answer);

}  // namespace anglestep
