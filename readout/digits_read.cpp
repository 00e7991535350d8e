/*
 * Counts the significant digits of a typed mantissa in one scan and caps the count at what the
 * number reader keeps. Only when digits were dropped does it ask scan_number for the kept ones and
 * write them out in scientific form.
 */
#include "readout/digits_read.h"

#include <algorithm>

#include "console/number_reader.h"

namespace anglestep {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// As many as the number reader keeps.
constexpr int kept_digits = 18;

}  // namespace

DigitsRead digits_read(std::string_view line) {
  DigitsRead d;
  std::size_t i = 0;
  while (i < line.size() && is_blank(line[i])) ++i;
  if (i < line.size() && line[i] == '&') return d;
  d.decimal = true;
  if (i < line.size() && (line[i] == '+' || line[i] == '-')) ++i;
  bool point = false;
  for (; i < line.size(); ++i) {
    if (line[i] == '.' && !point) {
      point = true;
    } else if (!is_digit(line[i])) {
      break;
    } else if (d.typed != 0 || line[i] != '0') {
      // Zeros count only after a nonzero digit: "0.0120" gives 3, and "0.00" gives 0.
      ++d.typed;
    }
  }
  d.kept = std::min(d.typed, kept_digits);
  if (d.kept != d.typed) {
    // digits × 10^exponent, written with one digit before the point.
    const NumberScan scan = scan_number(line);
    std::string digits = std::to_string(scan.digits);
    // Taken before the trailing zeros go, as the digit count sets the power: 18 digits with
    // exponent 62 give 62 + 18 - 1 = 79.
    const long long exponent = scan.exponent + static_cast<long long>(digits.size()) - 1;
    while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
    d.kept_text = (scan.negative ? "-" : "") + digits.substr(0, 1);
    if (digits.size() > 1) d.kept_text += "." + digits.substr(1);
    if (exponent != 0) d.kept_text += "e" + std::to_string(exponent);
  }
  return d;
}

}  // namespace anglestep
