#include "readout/readout.h"

#include <cmath>
#include <cstdio>
#include <initializer_list>

#include "platform/text/cp437.h"
#include "readout/json_text.h"

namespace anglestep {
namespace {

std::string json_count(double v) { return v == 0 ? "null" : json_number(v); }

// A number for the strip: up to 12 significant digits.
std::string short_number(double v) {
  if (!std::isfinite(v)) return v < 0 ? "-\xEC" : "\xEC";  // the infinity sign
  char text[32];
  std::snprintf(text, sizeof text, "%.12g", v);
  return text;
}

std::string signed_degrees(double v) {
  std::string text = v > 0 ? "+" : "";
  text += short_number(v);
  text += '\xF8';
  return text;
}

// A whole number for the strip: all its digits while they fit.
std::string short_natural(const BigNatural& n) {
  const std::string digits = n.to_string();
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
    if (item.size() <= width_) return put(item);
    for (std::size_t start = 0; start < item.size();) {
      std::size_t end = item.find(' ', start);
      if (end == std::string::npos) end = item.size();
      if (end > start) put(item.substr(start, end - start));
      start = end + 1;
    }
  }
  void next() { lines_.emplace_back(); }
  std::vector<std::string> take() {
    if (!lines_.empty() && lines_.back().empty()) lines_.pop_back();
    return std::move(lines_);
  }

 private:
  void put(const std::string& item) {
    if (lines_.empty() || (!lines_.back().empty() && lines_.back().size() + 1 + item.size() > width_)) {
      lines_.emplace_back();
    } else if (!lines_.back().empty()) {
      lines_.back() += ' ';
    }
    lines_.back() += item.substr(0, width_);
  }

  std::size_t width_;
  std::vector<std::string> lines_;
};

}  // namespace

WalkRecord::WalkRecord(std::uint64_t walk, std::string_view typed_line, double value, WalkStyle style,
                       double start_angle, double radius)
    : walk(walk),
      typed(typed_line),
      value(value),
      dots(style == WalkStyle::dots),
      start_angle(start_angle),
      turn(typed_turn(typed_line)),
      value_turn(turn_of_value(value)),
      difference(value_difference(typed_line, value, radius)),
      rotation(value) {}

double reduced_angle(double x) {
  double r = std::fmod(x, 360);  // exact
  if (r < 0) {
    r += 360;
    if (r == 360) r = std::nextafter(360.0, 0.0);  // just below a whole turn
  }
  return r == 0 ? 0 : r;  // no -0
}

WalkProgress progress_of(const WalkRecord& walk, const Snapshot& now) {
  WalkProgress p;
  p.steps = now.steps;
  p.angle = reduced_angle(now.angle);
  p.near_returns = walk.rotation.near_returns(now.steps);
  p.gaps = walk.rotation.gaps(now.steps);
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
  j += ",\"closes_after\":" + w.turn.q.to_string();
  j += ",\"turns_to_close\":" + w.turn.p.to_string();
  j += std::string(",\"value_differs\":") + (w.difference.differs ? "true" : "false");
  j += ",\"value_difference\":" + json_number(w.difference.degrees);
  j += ",\"pixel_after\":" + json_count(w.difference.pixel_after);
  j += ",\"value_turn\":\"" + w.value_turn.to_string() + "\"";
  j += ",\"value_closes_after\":" + w.value_turn.q.to_string();
  j += ",\"start_angle\":" + json_number(w.start_angle);
  return j + "}";
}

std::string end_json(const WalkRecord& w, const WalkProgress& p) {
  std::string j = "{\"event\":\"end\",\"walk\":" + std::to_string(w.walk);
  j += ",\"steps\":" + std::to_string(p.steps);
  j += ",\"angle\":" + json_number(p.angle);
  j += ",\"near_returns\":[";
  for (std::size_t i = 0; i < p.near_returns.size(); ++i) {
    if (i != 0) j += ",";
    j += "{\"step\":" + std::to_string(p.near_returns[i].step) + ",\"miss\":" +
         json_number(p.near_returns[i].miss) + "}";
  }
  j += "],\"gaps\":[";
  for (std::size_t i = 0; i < p.gaps.size(); ++i) {
    if (i != 0) j += ",";
    j += "{\"length\":" + json_number(p.gaps[i].length) + ",\"count\":" + std::to_string(p.gaps[i].count) + "}";
  }
  j += "]";
  j += std::string(",\"sum_parted\":") + (p.drift.parted ? "true" : "false");
  j += ",\"sum_drift\":" + json_number(p.drift.degrees);
  j += std::string(",\"sum_stuck\":") + (p.drift.stuck ? "true" : "false");
  j += std::string(",\"paused\":") + (p.paused ? "true" : "false");
  j += ",\"speed\":" + (p.speed == 0 ? std::string("\"max\"") : std::to_string(p.speed));
  return j + "}";
}

std::vector<std::string> strip_lines(const WalkRecord& w, const WalkProgress& p, Language language,
                                     std::size_t width) {
  const ReadoutLabels& l = readout_labels(language);
  Lines out(width);
  out.add(cat({l.typed, " ", w.typed}));
  out.add(cat({l.value, " ", json_number(w.value)}));
  out.add(cat({w.dots ? l.dots : l.radii}));
  out.next();
  out.add(cat({l.turn, " ", short_fraction(w.turn), ":"}));
  out.add(cat({l.closes_after, " ", short_natural(w.turn.q), " ", l.steps_unit, ","}));
  out.add(cat({short_natural(w.turn.p), " ", l.turns_to_close}));
  out.next();
  if (w.difference.differs) {
    out.add(cat({l.value_differs, " ", signed_degrees(w.difference.degrees), ","}));
    out.add(cat({l.pixel_after, " ", short_number(w.difference.pixel_after), " ", l.steps_unit}));
  } else {
    out.add(cat({l.value_same}));
  }
  out.next();
  out.add(cat({l.steps, " ", std::to_string(p.steps)}));
  out.add(cat({l.angle, " ", short_number(p.angle), "\xF8"}));
  out.add(p.speed == 0 ? cat({l.speed, " ", l.speed_max}) : cat({l.speed, " ", std::to_string(p.speed), l.per_second}));
  out.add(cat({p.paused ? l.paused : l.running}));
  out.next();
  // The latest near returns, as many as two lines hold.
  out.add(cat({l.near_returns, ":"}));
  std::vector<std::string> returns;
  std::size_t room = 2 * width - l.near_returns.size() - 6;
  for (std::size_t i = p.near_returns.size(); i-- > 0;) {
    std::string item = cat({std::to_string(p.near_returns[i].step), " ", signed_degrees(p.near_returns[i].miss), ","});
    if (item.size() + 1 > room) {
      returns.push_back("...");
      break;
    }
    room -= item.size() + 1;
    returns.push_back(std::move(item));
  }
  if (!returns.empty() && returns.front().back() == ',') returns.front().pop_back();
  for (std::size_t i = returns.size(); i-- > 0;) out.add(returns[i]);
  out.next();
  out.add(cat({l.gaps, ":"}));
  for (const Gap& g : p.gaps) out.add(cat({std::to_string(g.count), " x ", short_number(g.length), "\xF8"}));
  out.next();
  if (p.drift.parted) {
    out.add(cat({l.sum_parted, " ", signed_degrees(p.drift.degrees)}));
    if (p.drift.stuck) out.add(cat({l.sum_stuck}));
  }
  return out.take();
}

std::string begin_news(const WalkRecord& w, Language language) {
  const ReadoutLabels& l = readout_labels(language);
  return cat({l.turn, " ", short_fraction(w.turn), ": ", l.closes_after, " ", short_natural(w.turn.q), " ",
              l.steps_unit, ", ", short_natural(w.turn.p), " ", l.turns_to_close});
}

std::string near_return_news(const NearReturn& r, Language language) {
  const ReadoutLabels& l = readout_labels(language);
  if (r.miss == 0) return cat({l.closes_after, " ", std::to_string(r.step), " ", l.steps_unit});
  return cat({l.near_returns, ": ", std::to_string(r.step), " ", signed_degrees(r.miss)});
}

}  // namespace anglestep
