// The number formatter. The first 8 bytes are the real (as it is held in
// memory), the rest a format. The increment field "#####.##########" is
// checked for every real: its text is 16 characters, or carries the "%"
// mark and is longer; it holds only the characters a field can show; it
// keeps the value's sign; and read back it is the value, to the digits it
// shows. Any other format is refused unless it is a numeric field, and a
// field's text obeys the same rules for its own width.

#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <string_view>

#include "console/number_format.h"

namespace {

struct Field {
  int before = 0;
  int after = 0;
  bool point = false;
  int width() const { return before + (point ? 1 : 0) + after; }
};

std::string_view format_of_the_failure;
double value_of_the_failure;
std::string text_of_the_failure;

[[noreturn]] void fail(const char* what) {
  std::fprintf(stderr, "format_using property failed: %s\n  format \"%.*s\", value %.17g (%a)\n  text \"%s\"\n", what,
               static_cast<int>(format_of_the_failure.size()), format_of_the_failure.data(), value_of_the_failure,
               value_of_the_failure, text_of_the_failure.c_str());
  std::abort();
}

// "#" digit positions with at most one "." among them, at least one "#":
// counted from the positions of the characters, not by the formatter's walk.
std::optional<Field> numeric_field(std::string_view format) {
  if (format.find_first_not_of("#.") != std::string_view::npos) return std::nullopt;
  const std::size_t point = format.find('.');
  if (point != std::string_view::npos && format.find('.', point + 1) != std::string_view::npos) return std::nullopt;
  Field f;
  f.point = point != std::string_view::npos;
  f.before = static_cast<int>(f.point ? point : format.size());
  f.after = static_cast<int>(format.size()) - f.before - (f.point ? 1 : 0);
  if (f.before + f.after == 0) return std::nullopt;
  return f;
}

bool all_digits(std::string_view s) {
  for (char c : s)
    if (c < '0' || c > '9') return false;
  return true;
}

// Checks the text of `value` (finite) through `field`; true for the
// exponent form.
bool check_text(const Field& field, double value, const std::string& text) {
  const bool negative = value < 0;
  if (text.find_first_not_of(" -.0123456789%E+") != std::string::npos) fail("a character no field shows");
  const bool marked = !text.empty() && text[0] == '%';
  if (text.find('%', 1) != std::string::npos) fail("more than one \"%\"");
  if (!marked && static_cast<int>(text.size()) != field.width()) fail("a text without \"%\" is not the field's width");
  if (marked && static_cast<int>(text.size()) <= field.width() + 1)
    fail("a text with \"%\" must be wider than the field");

  // Take it apart: blanks, sign, integer digits, ".", decimals, exponent.
  std::string_view rest(text);
  if (marked) rest.remove_prefix(1);
  const std::size_t blanks = rest.find_first_not_of(' ');
  if (blanks == std::string_view::npos) fail("no digits");
  if (marked && blanks != 0) fail("blanks after \"%\"");
  rest.remove_prefix(blanks);
  const bool minus = !rest.empty() && rest[0] == '-';
  if (minus != negative) fail("the sign is not the value's");
  if (minus) rest.remove_prefix(1);
  const std::size_t e = rest.find('E');
  const bool exponent_form = e != std::string_view::npos;
  if (exponent_form && !marked) fail("the exponent form without \"%\"");
  const std::string_view mantissa = rest.substr(0, e);
  const std::size_t dot = mantissa.find('.');
  if ((dot != std::string_view::npos) != field.point) fail("the point is there without the field's, or missing");
  const std::string_view integer = mantissa.substr(0, dot);
  const std::string_view decimals = dot == std::string_view::npos ? std::string_view() : mantissa.substr(dot + 1);
  if (!all_digits(integer) || !all_digits(decimals)) fail("digits broken up");
  if (static_cast<int>(decimals.size()) != field.after) fail("not as many decimals as the field has");
  const int room = field.before - (negative ? 1 : 0);
  if (exponent_form) {
    const std::string_view exponent = rest.substr(e + 1);
    if (exponent.size() < 3 || (exponent[0] != '+' && exponent[0] != '-') || !all_digits(exponent.substr(1)) ||
        (exponent.size() > 3 && exponent[1] == '0')) {
      fail("the exponent is not a sign and two or more digits");
    }
    if (static_cast<int>(integer.size()) != (room > 1 ? room : 1) || integer[0] == '0') {
      fail("the exponent form does not fill the digit positions from the first significant digit");
    }
  } else {
    if (integer.empty() || (integer.size() > 1 && integer[0] == '0'))
      fail("integer part not \"0\" or without leading zeros");
    if (marked != (static_cast<int>(integer.size()) > room)) fail("\"%\" set although the digits fit, or missing");
  }

  // Read back, the text is the value to the shown digits: a half unit of
  // the last one, plus what the 18 significant digits drop.
  std::string shown(rest);
  if (minus) shown.insert(0, 1, '-');
  const long double back = std::strtold(shown.c_str(), nullptr);
  const long double magnitude = std::fabs(static_cast<long double>(value));
  long double tolerance = magnitude * 1.1e-17L;
  if (exponent_form) {
    const int digits = static_cast<int>(integer.size() + decimals.size());
    tolerance += magnitude * 0.5L * std::pow(10.0L, 1 - digits) * 1.000001L;
  } else {
    tolerance += 0.5L * std::pow(10.0L, -field.after) * 1.000001L;
  }
  if (std::fabs(back - static_cast<long double>(value)) > tolerance) fail("the text does not read back as the value");
  return exponent_form;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  double value = 0;
  std::memcpy(&value, data, size < sizeof value ? size : sizeof value);
  const std::string_view format =
      size > sizeof value ? std::string_view(reinterpret_cast<const char*>(data) + sizeof value, size - sizeof value)
                          : std::string_view();
  value_of_the_failure = value;

  constexpr std::string_view increment_field = "#####.##########";
  format_of_the_failure = increment_field;
  text_of_the_failure.clear();
  const std::optional<std::string> text = anglestep::format_using(increment_field, value);
  if (!std::isfinite(value)) {
    if (text) fail("a text for a value that is not finite");
  } else {
    if (!text) fail("no text for a finite value");
    text_of_the_failure = *text;
    const bool exponent_form = check_text(*numeric_field(increment_field), value, *text);
    const bool fits = value > -9999.5 && value < 99999.5;
    if (fits && (*text)[0] == '%') fail("a value that fits the field was marked");
    if ((value <= -10000 || value >= 100000) && (*text)[0] != '%')
      fail("a value too wide for the field was not marked");
    if (std::fabs(value) >= 1.0000001e9 && !exponent_form) fail("a value of 10^9 or more not in the exponent form");
    if (std::fabs(value) < 0.9999999e9 && exponent_form) fail("a value below 10^9 in the exponent form");
    if (value == 0 && *text != "    0.0000000000") fail("zero of either sign prints as 0 without a sign");
    // Both signs show the same digits while the fixed form holds.
    const std::optional<std::string> mirrored = anglestep::format_using(increment_field, -value);
    if (!mirrored) fail("no text for the negated value");
    if (!exponent_form && mirrored->find('E') == std::string::npos && value != 0) {
      auto digits_of = [](std::string s) {
        std::string out;
        for (char c : s)
          if (c != ' ' && c != '-' && c != '%') out += c;
        return out;
      };
      if (digits_of(*text) != digits_of(*mirrored)) fail("the negated value shows other digits");
    }
  }

  if (format.empty()) return 0;
  format_of_the_failure = format;
  text_of_the_failure.clear();
  const std::optional<Field> field = numeric_field(format);
  const std::optional<std::string> other = anglestep::format_using(format, value);
  if (!field || !std::isfinite(value)) {
    if (other) fail("a text for a format that is not a numeric field, or for a value that is not finite");
    return 0;
  }
  if (!other) fail("no text for a numeric field");
  text_of_the_failure = *other;
  check_text(*field, value, *other);
  return 0;
}
