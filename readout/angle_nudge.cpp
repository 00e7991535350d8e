#include "readout/angle_nudge.h"

#include <algorithm>

#include "console/keyboard.h"
#include "console/number_reader.h"
#include "readout/readout.h"

namespace anglestep {
namespace {

// Decimal digits, most significant first, one unit more or less (the less
// of at least 1), without leading zeros.
std::string one_more(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return digits;
    }
    digits[i] = '0';
  }
  return "1" + digits;
}

std::string one_less(std::string digits) {
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '0') {
      --digits[i];
      break;
    }
    digits[i] = '9';
  }
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? "0" : digits.substr(first);
}

}  // namespace

AngleNudge nudged_angle(std::string_view answer, int direction, bool finer) {
  const NumberScan scan = scan_number(answer);
  // The number is digits x radix^exponent; its last place is a power of ten
  // no larger than one (an exponent form of a whole number steps by one).
  long long places = 0;
  std::string magnitude = std::to_string(scan.digits);
  if (scan.radix == 10 && scan.exponent < 0) places = -scan.exponent;
  const long long zeros = scan.radix == 10 ? std::max(0LL, scan.exponent) : 0;
  if (scan.radix != 10 && scan.exponent > 0) {
    // Digits beyond 64 bits of an "&" form: far beyond any answer's length.
    return {AngleNudge::Result::too_long, {}};
  }
  if (zeros > static_cast<long long>(answer_capacity)) return {AngleNudge::Result::too_long, {}};
  magnitude.append(static_cast<size_t>(zeros), '0');
  if (finer) {
    ++places;
    magnitude += '0';
  }
  if (places > static_cast<long long>(answer_capacity)) return {AngleNudge::Result::too_long, {}};
  bool negative = scan.negative && scan.digits != 0;
  // negative ? -m : m, plus the direction.
  if (negative == (direction > 0)) {
    magnitude = one_less(magnitude);
  } else if (magnitude == "0") {
    negative = direction < 0;
    magnitude = "1";
  } else {
    magnitude = one_more(magnitude);
  }
  if (magnitude == "0") return {AngleNudge::Result::zero, {}};
  const size_t point = static_cast<size_t>(places);
  if (magnitude.size() <= point) magnitude.insert(0, point + 1 - magnitude.size(), '0');
  std::string text = (negative ? "-" : "") + magnitude.substr(0, magnitude.size() - point);
  if (point > 0) text += "." + magnitude.substr(magnitude.size() - point);
  if (text.size() > answer_capacity) return {AngleNudge::Result::too_long, {}};
  return {AngleNudge::Result::typed, text};
}

std::string angle_keys(AnglePlace place, std::string_view angle, bool dots) {
  std::string keys = place == AnglePlace::title ? "x" : place == AnglePlace::walk ? "\r" : "";
  keys += std::string(angle) + "\r" + (dots ? "." : "") + "\r";
  return keys;
}

AngleNudge preset_keys(const WalkRecord* last, AnglePlace place, std::string_view angle) {
  if (place == AnglePlace::elsewhere) return {AngleNudge::Result::not_here, {}};
  return {AngleNudge::Result::typed, angle_keys(place, angle, last == nullptr || last->dots)};
}

AngleNudge nudge_keys(const WalkRecord* last, AnglePlace place, int direction, bool finer) {
  if (last == nullptr || place == AnglePlace::elsewhere || place == AnglePlace::title)
    return {AngleNudge::Result::not_here, {}};
  AngleNudge n = nudged_angle(last->typed, direction, finer);
  if (n.result == AngleNudge::Result::typed) n.text = angle_keys(place, n.text, last->dots);
  return n;
}

}  // namespace anglestep
