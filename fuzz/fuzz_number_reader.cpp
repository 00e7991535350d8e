// Reading a typed number: any answer gives a finite value and no fault but
// overflow, and a decimal answer gives the value of its kept digits: rounded
// to 64 bits, then to the real (so within one unit in the last place of the
// nearest real).

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/number_reader.h"

namespace {

using anglestep::NumberReading;

[[noreturn]] void fail(std::string_view answer, const NumberReading& r, const char* what, double expected) {
  std::fprintf(stderr, "read_number property failed: %s\n  answer (%zu bytes): \"", what, answer.size());
  for (char c : answer.substr(0, 200)) {
    auto u = static_cast<unsigned char>(c);
    if (u >= 0x20 && u < 0x7f && c != '\\') {
      std::fputc(c, stderr);
    } else {
      std::fprintf(stderr, "\\x%02x", u);
    }
  }
  std::fprintf(stderr, "\"\n  value %.17g (%a), fault %d; expected %.17g (%a)\n", r.value, r.value, r.fault, expected,
               expected);
  std::abort();
}

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

// The decimal form of an answer as a reader keeps it: at most 18
// significant digits, times ten to `shift`.
struct KeptDecimal {
  bool negative = false;
  std::string digits;  // significant digits only, no leading zeros
  long long shift = 0;
};

KeptDecimal kept_decimal(std::string_view s, std::size_t i) {
  KeptDecimal k;
  if (i < s.size() && (s[i] == '+' || s[i] == '-')) k.negative = s[i++] == '-';
  bool point = false;
  for (; i < s.size(); ++i) {
    if (s[i] == '.' && !point) {
      point = true;
    } else if (!is_digit(s[i])) {
      break;
    } else if (k.digits.empty() && s[i] == '0') {
      if (point) --k.shift;
    } else if (k.digits.size() < 18) {
      k.digits += s[i];
      if (point) --k.shift;
    } else if (!point) {
      ++k.shift;
    }
  }
  if (i < s.size() && (s[i] == 'e' || s[i] == 'E' || s[i] == 'd' || s[i] == 'D')) {
    ++i;
    bool minus = false;
    if (i < s.size() && (s[i] == '+' || s[i] == '-')) minus = s[i++] == '-';
    long long exponent = 0;
    for (; i < s.size() && is_digit(s[i]); ++i) {
      exponent = exponent * 10 + (s[i] - '0');
      if (exponent > 9999) exponent = 9999;
    }
    k.shift += minus ? -exponent : exponent;
  }
  return k;
}

bool within_one_ulp(double a, double b) {
  return a == b || a == std::nextafter(b, HUGE_VAL) || a == std::nextafter(b, -HUGE_VAL);
}

void check_decimal(std::string_view answer, std::size_t start, const NumberReading& r) {
  const KeptDecimal k = kept_decimal(answer, start);
  const double sign = k.negative ? -1.0 : 1.0;
  if (std::signbit(r.value) != k.negative) fail(answer, r, "the sign is not the typed one", sign);
  if (k.digits.empty()) {
    if (r.value != 0 || r.fault != 0) fail(answer, r, "no digits must read as zero", 0.0);
    return;
  }
  const long long size = k.shift + static_cast<long long>(k.digits.size());
  if (size >= 4933) {
    if (r.value != sign * 0x1p127 || r.fault != 0) fail(answer, r, "beyond the extended range: 2^127", sign * 0x1p127);
    return;
  }
  if (size <= -4933) {
    if (r.value != 0 || r.fault != 0) fail(answer, r, "below the extended range: zero", 0.0);
    return;
  }
  const std::string decimal = k.digits + "e" + std::to_string(k.shift);
  const double nearest = sign * std::strtod(decimal.c_str(), nullptr);
  if (std::isinf(nearest)) {
    if (std::fabs(r.value) != DBL_MAX) fail(answer, r, "too large: the largest real", sign * DBL_MAX);
    return;  // right at the edge the 64-bit rounding may keep it just inside
  }
  if (r.fault == 6) {
    if (std::fabs(nearest) != DBL_MAX) fail(answer, r, "overflow raised for a value that fits", nearest);
    if (std::fabs(r.value) != DBL_MAX) fail(answer, r, "overflow must leave the largest real", sign * DBL_MAX);
    return;
  }
  if (r.fault != 0) fail(answer, r, "a fault other than overflow", nearest);
  // Up to 10^27 the power of ten is exact with 64 bits, so the value is the
  // kept digits rounded once to 64 bits (a long double here) and once more
  // to the real. Beyond, the power of ten is rounded too, and that may move
  // the result by one unit.
  if (LDBL_MANT_DIG == 64 && k.shift >= -27 && k.shift <= 27) {
    const double twice = static_cast<double>(sign * std::strtold(decimal.c_str(), nullptr));
    if (r.value != twice) fail(answer, r, "not the kept digits rounded to 64 bits, then to the real", twice);
  } else if (!within_one_ulp(r.value, nearest)) {
    fail(answer, r, "not the real nearest to the kept digits", nearest);
  }
}

// The "&" forms are whole numbers; while they fit in 53 bits they read exactly.
void check_based(std::string_view answer, std::size_t start, const NumberReading& r) {
  std::size_t i = start + 1;
  int base = 8;
  if (i < answer.size()) {
    switch (answer[i]) {
      case 'H':
      case 'h':
        base = 16;
        ++i;
        break;
      case 'O':
      case 'o':
      case 'Q':
      case 'q':
        ++i;
        break;
      case 'B':
      case 'b':
        base = 2;
        ++i;
        break;
      default:
        break;
    }
  }
  std::uint64_t value = 0;
  bool small = true;
  for (; i < answer.size(); ++i) {
    char c = answer[i];
    int digit = is_digit(c)              ? c - '0'
                : (c >= 'a' && c <= 'f') ? c - 'a' + 10
                : (c >= 'A' && c <= 'F') ? c - 'A' + 10
                                         : 99;
    if (digit >= base) break;
    if (value >= (std::uint64_t{1} << 53) / static_cast<std::uint64_t>(base)) small = false;
    if (small) value = value * static_cast<std::uint64_t>(base) + static_cast<std::uint64_t>(digit);
  }
  if (std::signbit(r.value) || r.value != std::floor(r.value)) fail(answer, r, "an & form is a whole number >= 0", 0.0);
  if (r.fault == 6 && r.value != DBL_MAX) fail(answer, r, "overflow must leave the largest real", DBL_MAX);
  if (small && (r.value != static_cast<double>(value) || r.fault != 0)) {
    fail(answer, r, "an & form that fits must read exactly", static_cast<double>(value));
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view answer(reinterpret_cast<const char*>(data), size);
  const NumberReading r = anglestep::read_number(answer);
  if (!std::isfinite(r.value)) fail(answer, r, "the value must be finite", 0.0);
  if (r.fault != 0 && r.fault != 6) fail(answer, r, "the only fault is overflow (6)", 0.0);

  std::size_t start = 0;
  while (start < answer.size() && is_blank(answer[start])) ++start;
  if (start < answer.size() && answer[start] == '&') {
    check_based(answer, start, r);
  } else {
    check_decimal(answer, start, r);
  }
  return 0;
}
