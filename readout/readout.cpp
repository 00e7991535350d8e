/*
 * Puts a walk into words, as JSON records and as wrapped lines for a strip. A WalkRecord works out
 * once what follows from the answer and the stored value; progress_of joins it with a Snapshot for
 * what changes with the steps. walk_json needs the record alone, while end_json and strip_lines
 * take both, so the progress has to come from that same record. Strip text stays in code page 437,
 * one byte a character, which lets Lines wrap it by string size; the JSON converts the typed line
 * to UTF-8.
 */
#include "readout/readout.h"

#include <cmath>
#include <algorithm>
#include <cstdio>
#include <initializer_list>

#include "platform/text/cp437.h"
#include "readout/json_text.h"

namespace anglestep {
namespace {

// Zero means that there is no such count (pixel_after when the value does not differ), so it is
// written as null rather than as a number.
std::string json_count(double v) { return v == 0 ? "null" : json_number(v); }

// A number for the strip: up to 12 significant digits.
std::string short_number(double v) {
  if (!std::isfinite(v)) return v < 0 ? "-\xEC" : "\xEC";  // the infinity sign
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

std::string signed_degrees(double v) {
  // The number brings its own minus, so only the plus is added; zero gets no sign.
  std::string text = v > 0 ? "+" : "";
  text += short_number(v);
  text += '\xF8';
  return text;
}

// A whole number for the strip: all its digits while they fit.
std::string short_natural(const BigNatural& n) {
  const std::string digits = n.to_string();
  // Longer numbers are cut, not rounded, to six digits. A 1 with 30 zeros has 31 digits and
  // becomes 1.00000e30.
  if (digits.size() <= 24) return digits;
  std::string text = digits.substr(0, 1);
  text += '.';
  text += digits.substr(1, 5);
  text += 'e';
  text += std::to_string(digits.size() - 1);
  return text;
}

std::string short_fraction(const Fraction& f) {
  std::string text = f.negative ? "-" : "";
  text += short_natural(f.p);
  text += '/';
  text += short_natural(f.q);
  return text;
}

std::string_view steps_word(const ReadoutLabels& l, bool one) { return one ? l.step_unit : l.steps_unit; }

// The parts one after the other: one call instead of a chain of
// temporaries at every place a line is put together.
std::string cat(std::initializer_list<std::string_view> parts) {
  std::size_t size = 0;
  for (std::string_view part : parts) size += part.size();
  std::string out;
  out.reserve(size);
  for (std::string_view part : parts) out += part;
  return out;
}

// Words and items joined by blanks, wrapped at `width`; an item is split
// only when it is wider than a line, and then at its blanks.
class Lines {
 public:
  explicit Lines(std::size_t width) : width_(width) {}
  void add(const std::string& item) {
    // An item that fits stays whole with its blanks, so a label and its number are not parted at a
    // line's end.
    if (item.size() <= width_) return put(item);
    for (std::size_t start = 0; start < item.size();) {
      std::size_t end = item.find(' ', start);
      if (end == std::string::npos) end = item.size();
      // The test skips the empty words that blanks in a row would give.
      if (end > start) put(item.substr(start, end - start));
      start = end + 1;
    }
  }
  // Opens an empty line, which the next put fills without a leading blank.
  void next() { lines_.emplace_back(); }
  std::vector<std::string> take() {
    // A next with nothing after it leaves an empty last line, dropped here. The lines are then
    // moved out, so this is the last call on a Lines.
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    return std::move(lines_);
  }

 private:
  void put(const std::string& item) {
    // The 1 is the blank between items: at width 20 a line of 12 characters takes an item of 7,
    // but one of 8 starts a new line.
    if (lines_.empty() || (!lines_.back().empty() && lines_.back().size() + 1 + item.size() > width_)) {
      lines_.emplace_back();
    } else if (!lines_.back().empty()) {
      lines_.back() += ' ';
    }
    // A single word wider than the line is cut here and its rest dropped, so no line exceeds
    // width_.
    lines_.back() += item.substr(0, width_);
  }

  std::size_t width_;
  std::vector<std::string> lines_;
};

}  // namespace

// In the initialisers, value and radius are the parameters, but turn is the member. turn_terms and
// typed_rotation read it, so the class must declare turn before both: members are initialised in
// order of declaration, whatever the order here.
WalkRecord::WalkRecord(std::uint64_t walk, std::string_view typed_line, double value, WalkStyle style,
                       double start_angle, double radius)
    : walk(walk),
      typed(typed_line),
      value(value),
      dots(style == WalkStyle::dots),
      start_angle(start_angle),
      turn(typed_turn(typed_line)),
      turn_terms(continued_fraction(turn)),
      digits(digits_read(typed_line)),
      value_turn(turn_of_value(value)),
      difference(value_difference(typed_line, value, radius)),
      rotation(value),
      typed_rotation(turn) {}

// Brings an angle into 0 <= r < 360. fmod keeps the sign of x, so -390 gives -30 and then 330.
double reduced_angle(double x) {
  double r = std::fmod(x, 360);  // exact
  if (r < 0) {
    r += 360;
    // A tiny negative rest is lost in the sum: -1e-20 + 360 rounds to 360 itself, which is outside
    // the range.
    if (r == 360) r = std::nextafter(360.0, 0.0);  // just below a whole turn
  }
  return r == 0 ? 0 : r;  // no -0
}

// Near returns and gaps are worked out twice for the same step count, from the stored value and
// from the typed fraction, so that strip_lines can tell whether the two walks part.
WalkProgress progress_of(const WalkRecord& walk, const Snapshot& now) {
  WalkProgress p;
  p.steps = now.steps;
  p.angle = reduced_angle(now.angle);
  p.near_returns = walk.rotation.near_returns(now.steps);
  p.gaps = walk.rotation.gaps(now.steps);
  p.typed_near_returns = walk.typed_rotation.near_returns(now.steps);
  p.typed_gaps = walk.typed_rotation.gaps(now.steps);
  // Takes the sum as the snapshot has it, not p.angle, which has lost its whole turns.
  p.drift = sum_drift(walk.start_angle, walk.value, now.steps, now.angle);
  p.paused = now.paused;
  p.speed = now.speed;
  return p;
}

std::string walk_json(const WalkRecord& w) {
  std::string j = "{\"event\":\"walk\",\"walk\":" + std::to_string(w.walk);
  j += ",\"typed\":" + json_string(utf8_of_cp437(w.typed));
  j += ",\"value\":" + json_number(w.value);
  j += std::string(",\"style\":\"") + (w.dots ? "dots" : "radii") + "\"";
  j += ",\"turn\":\"" + w.turn.to_string() + "\"";
  // Bare numbers with all their digits, which may go beyond 64 bits. The sign stays behind in
  // turn: -121/720 gives 720 here and 121 for turns_to_close.
  j += ",\"closes_after\":" + w.turn.q.to_string();
  j += ",\"turns_to_close\":" + w.turn.p.to_string();
  j += ",\"continued_fraction\":[";
  for (std::size_t i = 0; i < w.turn_terms.terms.size(); ++i) j += (i != 0 ? "," : "") + w.turn_terms.term(i);
  j += "],\"convergents\":[";
  for (std::size_t i = 0; i < w.turn_terms.convergents.size(); ++i)
    j += (i != 0 ? ",\"" : "\"") + w.turn_terms.convergents[i].to_string() + "\"";
  j += "]";
  j += ",\"digits_typed\":" + (w.digits.decimal ? std::to_string(w.digits.typed) : std::string("null"));
  j += ",\"digits_kept\":" + (w.digits.decimal ? std::to_string(w.digits.kept) : std::string("null"));
  j += std::string(",\"value_differs\":") + (w.difference.differs ? "true" : "false");
  // An infinite difference is written as null, so value_differs is the field to test.
  j += ",\"value_difference\":" + json_number(w.difference.degrees);
  j += ",\"pixel_after\":" + json_count(w.difference.pixel_after);
  j += ",\"value_turn\":\"" + w.value_turn.to_string() + "\"";
  j += ",\"value_closes_after\":" + w.value_turn.q.to_string();
  j += ",\"start_angle\":" + json_number(w.start_angle);
  return j + "}";
}

namespace {

void add_near_returns(std::string& j, std::string_view name, const std::vector<NearReturn>& returns) {
  // Starts with a comma, so a field must already stand before it. An empty list still gives "[]".
  j += cat({",\"", name, "\":["});
  for (std::size_t i = 0; i < returns.size(); ++i) {
    if (i != 0) j += ",";
    j += "{\"step\":" + std::to_string(returns[i].step) + ",\"miss\":" + json_number(returns[i].miss) + "}";
  }
  j += "]";
}

void add_gaps(std::string& j, std::string_view name, const std::vector<Gap>& gaps) {
  j += cat({",\"", name, "\":["});
  for (std::size_t i = 0; i < gaps.size(); ++i) {
    if (i != 0) j += ",";
    j += "{\"length\":" + json_number(gaps[i].length) + ",\"count\":" + std::to_string(gaps[i].count) + "}";
  }
  j += "]";
}

}  // namespace

std::string end_json(const WalkRecord& w, const WalkProgress& p) {
  std::string j = "{\"event\":\"end\",\"walk\":" + std::to_string(w.walk);
  j += ",\"steps\":" + std::to_string(p.steps);
  j += ",\"angle\":" + json_number(p.angle);
  add_near_returns(j, "near_returns", p.near_returns);
  add_gaps(j, "gaps", p.gaps);
  add_near_returns(j, "typed_near_returns", p.typed_near_returns);
  add_gaps(j, "typed_gaps", p.typed_gaps);
  j += std::string(",\"sum_parted\":") + (p.drift.parted ? "true" : "false");
  j += ",\"sum_drift\":" + json_number(p.drift.degrees);
  j += std::string(",\"sum_stuck\":") + (p.drift.stuck ? "true" : "false");
  j += std::string(",\"paused\":") + (p.paused ? "true" : "false");
  // Speed 0 stands for the maximum, so this field is a string then and a number otherwise.
  j += ",\"speed\":" + (p.speed == 0 ? std::string("\"max\"") : std::to_string(p.speed));
  return j + "}";
}

namespace {

// Items after a heading, as many as `lines` lines of `width` hold, then
// "..." for the rest.
void add_within(Lines& out, std::string_view heading, const std::vector<std::string>& items, std::size_t lines,
                std::size_t width) {
  out.add(std::string(heading));
  // One budget of characters for all the lines, with 5 held back for the "...". Two lines of 40
  // and a heading of 18 leave 80 - 18 - 5 = 57, and each item costs its length plus a blank. The
  // heading must be at least 5 shorter than the lines together, since the unsigned difference
  // would wrap.
  std::size_t room = lines * width - heading.size() - 5;
  for (const std::string& item : items) {
    if (item.size() + 1 > room) {
      out.add("...");
      return;
    }
    room -= item.size() + 1;
    out.add(item);
  }
}

// The latest near returns, as many as two lines hold, "..." before them.
void add_latest_near_returns(Lines& out, std::string_view heading, const std::vector<NearReturn>& near_returns,
                             std::size_t width) {
  out.add(std::string(heading));
  std::vector<std::string> returns;
  std::size_t room = 2 * width - heading.size() - 5;
  // Goes from the latest back, so that the oldest are the ones left out. The list is therefore
  // newest first and is added in reverse below.
  for (std::size_t i = near_returns.size(); i-- > 0;) {
    std::string item = cat({std::to_string(near_returns[i].step), " ", signed_degrees(near_returns[i].miss), ","});
    if (item.size() + 1 > room) {
      returns.push_back("...");
      break;
    }
    room -= item.size() + 1;
    returns.push_back(std::move(item));
  }
  // The front is the latest return, which is printed last and so needs no comma; a lone "..." has
  // none to lose.
  if (!returns.empty() && returns.front().back() == ',') returns.front().pop_back();
  for (std::size_t i = returns.size(); i-- > 0;) out.add(returns[i]);
}

void add_gaps(Lines& out, std::string_view heading, const std::vector<Gap>& gaps) {
  out.add(std::string(heading));
  for (std::size_t i = 0; i < gaps.size(); ++i)
    out.add(cat({std::to_string(gaps[i].count), " x ", short_number(gaps[i].length), "\xF8",
                 i + 1 < gaps.size() ? "," : ""}));
}

bool same_near_returns(const std::vector<NearReturn>& a, const std::vector<NearReturn>& b) {
  // The sizes are compared first because std::equal reads as many items from b as a has.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const NearReturn& x, const NearReturn& y) {
           return x.step == y.step && x.miss == y.miss;
         });
}

bool same_gaps(const std::vector<Gap>& a, const std::vector<Gap>& b) {
  // Compared place by place and with exact doubles: another order, or a last bit that differs,
  // makes the lists different.
  return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](const Gap& x, const Gap& y) {
           return x.count == y.count && x.length == y.length;
         });
}

}  // namespace

// Blocks are parted by out.next(). An optional block calls it inside its own condition, so that
// leaving the block out makes no blank line.
std::vector<std::string> strip_lines(const WalkRecord& w, const WalkProgress& p, Language language,
                                     std::size_t width) {
  const ReadoutLabels& l = readout_labels(language);
  Lines out(width);
  out.add(cat({l.typed, " ", w.typed}));
  out.add(cat({l.value, " ", json_number(w.value)}));
  out.add(cat({w.dots ? l.dots : l.radii}));
  out.next();
  // Both counts are 0 for the "&" forms, so this shows only for decimals that lost digits.
  if (w.digits.kept != w.digits.typed) {
    out.add(cat({l.read_as, " ", w.digits.kept_text}));
    out.next();
  }
  // The typed decimal's own walk first.
  out.add(cat({l.turn, " ", short_fraction(w.turn), ":"}));
  out.add(cat({l.closes_after, " ", short_natural(w.turn.q), " ",
               steps_word(l, w.turn.q == BigNatural(1)), ","}));
  out.add(cat({short_natural(w.turn.p), " ", w.turn.p == BigNatural(1) ? l.turn_to_close : l.turns_to_close}));
  out.next();
  std::vector<std::string> terms;
  for (std::size_t i = 0; i < w.turn_terms.terms.size(); ++i) {
    const bool last = i + 1 == w.turn_terms.terms.size();
    // Not term(i), which writes all digits; the sign is therefore added here.
    std::string term = (i == 0 && w.turn_terms.first_negative ? "-" : "") + short_natural(w.turn_terms.terms[i]);
    // The last term is tested before the first, so a lone term gets both brackets: "[2]", but
    // "[0;" "5," "2]" for three.
    terms.push_back(cat({i == 0 ? "[" : "", term, last ? "]" : i == 0 ? ";" : ","}));
  }
  add_within(out, l.continued_fraction, terms, 2, width);
  out.next();
  std::vector<std::string> convergents;
  for (const Fraction& c : w.turn_terms.convergents) convergents.push_back(short_fraction(c));
  add_within(out, l.convergents, convergents, 2, width);
  out.next();
  out.add(cat({l.steps, " ", std::to_string(p.steps)}));
  out.add(cat({l.angle, " ", short_number(p.angle), "\xF8"}));
  out.add(p.speed == 0 ? cat({l.speed, " ", l.speed_max}) : cat({l.speed, " ", std::to_string(p.speed), l.per_second}));
  out.add(cat({p.paused ? l.paused : l.running}));
  out.next();
  add_latest_near_returns(out, cat({l.near_returns, ":"}), p.typed_near_returns, width);
  out.next();
  add_gaps(out, cat({l.gaps, ":"}), p.typed_gaps);
  out.next();
  // Then the number the walk really adds, and its own walk where that parts
  // from the typed one.
  if (w.difference.differs) {
    out.add(cat({l.value_differs, " ", signed_degrees(w.difference.degrees), ","}));
    out.add(cat({l.pixel_after, " ", short_number(w.difference.pixel_after), " ",
                 steps_word(l, w.difference.pixel_after == 1)}));
  } else {
    out.add(cat({l.value_same}));
  }
  out.next();
  // Compared at the steps taken so far, so a stored value that differs brings this block up only
  // once the lists do.
  if (!same_near_returns(p.near_returns, p.typed_near_returns) || !same_gaps(p.gaps, p.typed_gaps)) {
    out.add(cat({l.stored_walk, ":"}));
    if (!p.near_returns.empty()) {
      const NearReturn& r = p.near_returns.back();
      out.add(cat({l.near_returns, " ", std::to_string(r.step), " ", signed_degrees(r.miss), ","}));
    }
    add_gaps(out, l.gaps, p.gaps);
    out.next();
  }
  if (p.drift.parted) {
    out.add(cat({l.sum_parted, " ", signed_degrees(p.drift.degrees)}));
    // Continues the words of the line before, so it is shown only together with them.
    if (p.drift.stuck) out.add(cat({l.sum_stuck}));
  }
  return out.take();
}

// Text that fits comes back as one line, blanks untouched; longer text is split at its blanks.
// Empty text gives no lines.
std::vector<std::string> wrap_words(const std::string& text, std::size_t width) {
  Lines out(width);
  out.add(text);
  return out.take();
}

// The strip's turn block as one unwrapped string. One third in English reads "turn 1/3: closes
// after 3 steps, 1 turn round".
std::string begin_news(const WalkRecord& w, Language language) {
  const ReadoutLabels& l = readout_labels(language);
  return cat({l.turn, " ", short_fraction(w.turn), ": ", l.closes_after, " ", short_natural(w.turn.q), " ",
              steps_word(l, w.turn.q == BigNatural(1)), ", ", short_natural(w.turn.p), " ",
              w.turn.p == BigNatural(1) ? l.turn_to_close : l.turns_to_close});
}

std::string near_return_news(const NearReturn& r, Language language) {
  const ReadoutLabels& l = readout_labels(language);
  // A miss of exactly 0 is the walk closing, not a near return, and gets the closing words.
  if (r.miss == 0) return cat({l.closes_after, " ", std::to_string(r.step), " ", steps_word(l, r.step == 1)});
  return cat({l.near_returns, ": ", std::to_string(r.step), " ", signed_degrees(r.miss)});
}

}  // namespace anglestep
