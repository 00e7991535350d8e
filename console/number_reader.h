#pragma once
// Reading a typed answer as a number: pure, so that it is easy to test and fuzz.

#include <cstdint>
#include <string_view>

namespace anglestep {

struct NumberReading {
  double value = 0.0;  // what the receiving variable holds
  int fault = 0;       // 0, or the arithmetic fault that storing it raised (6: overflow)
};

// What the reader accepted of an answer: the number is
// (negative ? -1 : 1) x digits x radix^exponent, exactly, where digits holds
// only what the reader keeps (at most 18 significant decimal digits, at most
// 64 bits of an "&" form; digits beyond those count as zeros in the
// exponent). digits = 0: no digits, or only zeros.
struct NumberScan {
  std::uint64_t digits = 0;
  int radix = 10;          // 10, or 16, 8 or 2 for the "&" forms
  long long exponent = 0;  // for the "&" forms: the digits read as zeros
  bool negative = false;   // the "&" forms take no sign
};

// The first item of an answer line as the reader sees it.
NumberScan scan_number(std::string_view answer);

// The real a scanned number stores into.
NumberReading value_of(const NumberScan& scan);

// The first item of an answer line, read as a number. Never refuses: an
// answer without digits reads as 0.
inline NumberReading read_number(std::string_view answer) { return value_of(scan_number(answer)); }

}  // namespace anglestep
