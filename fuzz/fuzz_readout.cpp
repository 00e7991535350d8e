// The readout of a walk, for any typed answer and any stored real: its two
// JSON Lines records are strict JSON (what a strict reader takes: no NaN,
// no raw control character, UTF-8 only); each fraction of a turn is in
// lowest terms; the stored value's fraction times 360 is the value,
// exactly; and the arcs between the points walked are of at most three
// lengths, as many as there are distinct points, and add up to the circle.
//
// Input: the answer line (up to the first newline), then optionally eight
// bytes of the real the walk adds (else what the answer reads as), eight
// of the steps walked, and one of the style.

#include <algorithm>
#include <array>
#include <cctype>
#include <cfloat>
#include <cmath>
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>
#include <string_view>

#include "console/number_reader.h"
#include "fuzz/message_checks.h"
#include "readout/readout.h"

namespace {

using anglestep::BigNatural;
using anglestep::fuzz::fail;

std::string_view input_of_the_failure;

[[noreturn]] void broken(const char* what, std::string_view detail = "") {
  fail("readout", what, input_of_the_failure, detail);
}

// A strict JSON reader that only says whether the text is one JSON value.
class StrictJson {
 public:
  explicit StrictJson(std::string_view text) : s_(text) {}
  bool whole() {
    space();
    if (!value(0)) return false;
    space();
    return at_ == s_.size();
  }

 private:
  bool value(int depth) {
    if (depth > 64 || at_ >= s_.size()) return false;
    switch (s_[at_]) {
      case '{': return object(depth);
      case '[': return array(depth);
      case '"': return string();
      case 't': return literal("true");
      case 'f': return literal("false");
      case 'n': return literal("null");
      default: return number();
    }
  }
  bool object(int depth) {
    return sequence('}', [&] {
      if (peek() != '"' || !string()) return false;
      space();
      if (peek() != ':') return false;
      ++at_;
      space();
      return value(depth + 1);
    });
  }
  bool array(int depth) {
    return sequence(']', [&] { return value(depth + 1); });
  }
  // What follows an opening bracket: elements between commas up to `close`.
  template <class Element>
  bool sequence(char close, Element element) {
    ++at_;
    space();
    if (peek() == close) return ++at_, true;
    for (;;) {
      space();
      if (!element()) return false;
      space();
      if (peek() != ',') break;
      ++at_;
    }
    if (peek() != close) return false;
    ++at_;
    return true;
  }
  bool string() {
    ++at_;
    while (at_ < s_.size()) {
      const auto c = static_cast<unsigned char>(s_[at_]);
      if (c == '"') return ++at_, true;
      if (c < 0x20) return false;
      if (c == '\\') {
        ++at_;
        const char e = peek();
        if (e == 'u') {
          for (int k = 1; k <= 4; ++k)
            if (at_ + k >= s_.size() || !std::isxdigit(static_cast<unsigned char>(s_[at_ + k]))) return false;
          at_ += 5;
        } else if (std::strchr("\"\\/bfnrt", e) && e != 0) {
          ++at_;
        } else {
          return false;
        }
        continue;
      }
      if (c < 0x80) {
        ++at_;
        continue;
      }
      if (!utf8_sequence()) return false;
    }
    return false;
  }
  bool utf8_sequence() {
    const auto lead = static_cast<unsigned char>(s_[at_]);
    std::size_t n = 0;
    std::uint32_t cp = 0;
    if (lead >= 0xC2 && lead <= 0xDF) n = 2, cp = lead & 0x1F;
    else if (lead >= 0xE0 && lead <= 0xEF) n = 3, cp = lead & 0x0F;
    else if (lead >= 0xF0 && lead <= 0xF4) n = 4, cp = lead & 0x07;
    else return false;
    if (at_ + n > s_.size()) return false;
    for (std::size_t k = 1; k < n; ++k) {
      const auto b = static_cast<unsigned char>(s_[at_ + k]);
      if ((b & 0xC0) != 0x80) return false;
      cp = (cp << 6) | (b & 0x3F);
    }
    const std::uint32_t least[] = {0, 0, 0x80, 0x800, 0x10000};
    if (cp < least[n] || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) return false;
    at_ += n;
    return true;
  }
  bool number() {
    if (peek() == '-') ++at_;
    if (peek() == '0') {
      ++at_;
    } else if (digit()) {
      while (digit()) ++at_;
    } else {
      return false;
    }
    if (peek() == '.') {
      ++at_;
      if (!digit()) return false;
      while (digit()) ++at_;
    }
    if (peek() == 'e' || peek() == 'E') {
      ++at_;
      if (peek() == '+' || peek() == '-') ++at_;
      if (!digit()) return false;
      while (digit()) ++at_;
    }
    return true;
  }
  bool literal(std::string_view word) {
    if (s_.substr(at_, word.size()) != word) return false;
    at_ += word.size();
    return true;
  }
  bool digit() const { return at_ < s_.size() && s_[at_] >= '0' && s_[at_] <= '9'; }
  char peek() const { return at_ < s_.size() ? s_[at_] : '\0'; }
  void space() {
    while (at_ < s_.size() && (s_[at_] == ' ' || s_[at_] == '\t' || s_[at_] == '\n' || s_[at_] == '\r')) ++at_;
  }

  std::string_view s_;
  std::size_t at_ = 0;
};

// Whether a and b have a common factor. Every turn here is a number of
// degrees times powers of 2 and 5, over 360: its denominator has no prime
// but 2, 3 and 5. Small numbers get a full Euclid; big ones (a typed 1e-400)
// the test by those three primes, read off their decimal digits, as a long
// division of such numbers bit by bit costs too much for a fuzzer.
bool share_a_factor(const BigNatural& a, const BigNatural& b) {
  if (a.fits_u128() && b.fits_u128()) {
    unsigned __int128 x = a.low_u128(), y = b.low_u128();
    while (y != 0) {
      const unsigned __int128 r = x % y;
      x = y;
      y = r;
    }
    return x != 1;
  }
  auto residues = [](const BigNatural& n) {
    const std::string digits = n.to_string();
    unsigned sum = 0;
    for (char d : digits) sum += static_cast<unsigned>(d - '0');
    const unsigned last = static_cast<unsigned>(digits.back() - '0');
    return std::array<bool, 3>{last % 2 == 0, sum % 3 == 0, last % 5 == 0};
  };
  const auto ra = residues(a), rb = residues(b);
  for (std::size_t k = 0; k < ra.size(); ++k)
    if (ra[k] && rb[k]) return true;
  return false;
}

void check_lowest_terms(const anglestep::Fraction& f, const char* which) {
  if (f.q.is_zero()) broken(which, "a zero denominator");
  if (f.p.is_zero()) {
    if (!(f.q == BigNatural(1)) || f.negative) broken(which, "zero is not 0/1");
    return;
  }
  if (share_a_factor(f.p, f.q)) broken(which, f.to_string());
}

// p/q of a turn times 360 is exactly |value|.
void check_value_turn(const anglestep::Fraction& f, double value) {
  if (f.negative != (value < 0)) broken("the value's fraction has the wrong sign", f.to_string());
  int exponent = 0;
  const double mantissa = std::frexp(std::fabs(value), &exponent);
  const auto m = static_cast<std::uint64_t>(std::ldexp(mantissa, 53));
  const long long twos = static_cast<long long>(exponent) - 53;
  // |value| = m × 2^twos, so p × 360 = m × q × 2^twos.
  BigNatural left = f.p * BigNatural(360), right = BigNatural(m) * f.q;
  if (twos >= 0) right = right << static_cast<std::size_t>(twos);
  else left = left << static_cast<std::size_t>(-twos);
  if (!(left == right)) broken("the value's fraction times 360 is not the value", f.to_string());
}

void check_gaps(const anglestep::WalkRecord& walk, const anglestep::WalkProgress& progress) {
  const std::uint64_t period = walk.rotation.period();
  const std::uint64_t points = period != 0 && progress.steps > period ? period : progress.steps;
  if (progress.gaps.size() > 3) broken("more than three lengths of arc");
  std::uint64_t arcs = 0;
  BigNatural circle{0};
  for (const anglestep::Gap& g : progress.gaps) {
    if (g.count == 0) broken("a length of arc that no arc has");
    arcs += g.count;
    circle = circle + g.exact * BigNatural(g.count);
  }
  if (arcs != points) broken("the arcs are not as many as the points", std::to_string(arcs) + " arcs");
  if (points > 0 && !(circle == walk.rotation.denominator())) broken("the arcs do not add up to the circle");
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  input_of_the_failure = input;
  const std::size_t newline = input.find('\n');
  // The line editor keeps at most 255 characters.
  const std::string_view typed = input.substr(0, std::min<std::size_t>(newline, 255));
  std::string_view rest = newline == std::string_view::npos ? std::string_view() : input.substr(newline + 1);
  auto take = [&rest](void* out, std::size_t n) {
    if (rest.size() < n) return false;
    std::memcpy(out, rest.data(), n);
    rest.remove_prefix(n);
    return true;
  };
  double value = 0;
  if (!take(&value, sizeof value)) {
    const anglestep::NumberReading reading = anglestep::read_number(typed);
    if (reading.fault != 0) return 0;  // the program stops there: no walk
    value = reading.value;
  }
  if (!std::isfinite(value) || value == 0) return 0;  // no walk either
  std::uint64_t steps = 0;
  take(&steps, sizeof steps);
  steps &= (std::uint64_t{1} << 62) - 1;
  std::uint8_t style = 1;
  take(&style, 1);

  const double start_angle = style & 2 ? 0.0 : value;
  const anglestep::WalkStyle walk_style = (style & 1) ? anglestep::WalkStyle::dots : anglestep::WalkStyle::radii;
  const anglestep::WalkRecord walk(1, typed, value, walk_style, start_angle, 220);
  anglestep::Snapshot now;
  now.steps = steps;
  now.angle = start_angle + static_cast<double>(steps) * value;
  // The walk's angle stays a finite real: an overflow ends the program.
  if (!std::isfinite(now.angle)) now.angle = std::copysign(DBL_MAX, now.angle);
  const anglestep::WalkProgress progress = anglestep::progress_of(walk, now);

  for (const std::string& record : {anglestep::walk_json(walk), anglestep::end_json(walk, progress)})
    if (!StrictJson(record).whole()) broken("a record is not strict JSON", record);
  check_lowest_terms(walk.turn, "the typed turn is not in lowest terms");
  check_lowest_terms(walk.value_turn, "the value's turn is not in lowest terms");
  check_value_turn(walk.value_turn, value);
  check_gaps(walk, progress);
  return 0;
}
