#include "readout/json_text.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>

#include "console/number_reader.h"
#include "readout/exact_real.h"

namespace anglestep {

namespace {

// A lower bound of the digits the search below ends at, so that it does not
// print a real once for every digit: the digits of the shortest form that
// reads back, less one (with the fewest characters, it may trade a digit for
// a shorter exponent). The page's libc++ has none, and pays in size for it.
int shortest_digits(double v) {
#if defined(__cpp_lib_to_chars) && !defined(__EMSCRIPTEN__)
  char text[40];
  const std::to_chars_result written = std::to_chars(text, text + sizeof text, v, std::chars_format::scientific);
  int digits = 0;
  for (const char* c = text; c != written.ptr && *c != 'e'; ++c) digits += *c >= '0' && *c <= '9';
  return digits;
#else
  (void)v;
  return 1;
#endif
}

}  // namespace

// libc++ of the web build has no to_chars for reals: the shortest of the
// printf forms that reads back, read back exactly by the readout's own
// arithmetic (the page then needs no strtod).
std::string json_number(double v) {
  if (!std::isfinite(v)) return "null";
  char text[40];
  int digits = std::clamp(shortest_digits(v) - 1, 1, 17);
  for (; digits < 17; ++digits) {
    std::snprintf(text, sizeof text, "%.*e", digits - 1, v);
    if (to_double(exact_of(scan_number(text))) == v) break;
  }
  // Whole numbers below 10^17 in all their digits (720, not 7.2e+02).
  const int exponent = std::atoi(std::strchr(text, 'e') + 1);
  if (exponent >= digits && exponent < 17) digits = exponent + 1;
  std::snprintf(text, sizeof text, "%.*g", digits, v);
  return text;
}

std::string json_string(std::string_view utf8) {
  std::string out = "\"";
  for (char c : utf8) {
    const auto u = static_cast<unsigned char>(c);
    if (c == '"' || c == '\\') {
      out += '\\';
      out += c;
    } else if (u < 0x20) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", u);
      out += escape;
    } else {
      out += c;
    }
  }
  return out + "\"";
}

}  // namespace anglestep
