#include <cmath>
#include <cstdint>

#include "console/circle_trig.h"
#include "console/line_painter.h"
#include "console/walk_arithmetic.h"
#include "program/program.h"

namespace anglestep {

namespace {

void dot_step(Console& con, ProgramState& s) {
  con.plot_point(s.point_x, s.point_y, s.erasing == 1 ? 0 : 11);
}

void radius_step(Console& con, ProgramState& s) {
  s.hue = s.hue + 1;
  double c = real_remainder(s.hue, 16);
  if (c == 0) c = 1;
  if (s.erasing == 1) c = 0;
  con.draw_line(s.centre_x, s.centre_y, s.point_x, s.point_y, c);
}

// The end of a pass, after the key poll: the space bar switches erasing.
void take_key(Console& con, const Edition& ed, ProgramState& s) {
  if (s.key_text == ed.space_key) {
    s.status_text = std::string(s.status_text == ed.status_blank ? ed.status_erasing : ed.status_blank);
    con.locate_cursor(1, 1);
    con.print_text(s.status_text);
    con.print_newline();
    s.erasing = std::fabs(s.erasing - 1);
  }
}

void publish(WalkSnapshot& snapshot, uint64_t steps, double angle, double x, double y) {
  snapshot.steps = steps;
  snapshot.angle = angle;
  snapshot.point_x = x;
  snapshot.point_y = y;
}

// ---- the tight loop ----
// The same passes as walk_pass, for as long as nothing unusual happens: the
// walk's fixed values in locals, the bounds checked once for the whole walk
// (every point of the circle lies inside the picture), the arithmetic in
// doubles (walk_arithmetic.h), the state written back when it stops. What
// it does not cover (text mode, a pending fault, angles near the cosine's
// limit, a sum that overflows) goes through walk_pass.

// What a tight walk needs fixed, and whether it may run at all.
struct TightWalk {
  DegreeScale scale;
  PixelPoint centre;
  uint64_t hue = 0;
};

bool tight_walk_possible(Console& con, const ProgramState& s, TightWalk& w) {
  // 1e20 degrees is below 2^62 radians, well short of the cosine's limit.
  if (!(std::fabs(s.angle) < 1e20)) return false;
  if (!con.screen().graphics_mode() || con.frame().pending_fault() != 0) return false;
  if (!degree_scale(s.pi_value, w.scale)) return false;
  const double r = std::fabs(s.radius);
  if (!(s.centre_x - r >= 0 && s.centre_x + r <= screen_width - 1 && s.centre_y - r >= 0 &&
        s.centre_y + r <= screen_height - 1))
    return false;
  if (s.style != 1) {
    // The colour counter as a whole number, while it is exactly one.
    if (!(s.hue >= 0 && s.hue < 0x1p52 && s.hue == std::floor(s.hue))) return false;
    w.hue = static_cast<uint64_t>(s.hue);
    // The line's start goes through single precision, as draw_line takes it.
    w.centre = {round_coordinate(static_cast<float>(s.centre_x)),
                round_coordinate(static_cast<float>(s.centre_y))};
    if (!inside_picture(w.centre.x, w.centre.y)) return false;
  }
  return true;
}

// True when it stopped on a key (in s.key_text), false when the next pass
// needs walk_pass. The angles come a batch ahead (they do not depend on the
// picture), their points' pixels a batch at a time (circle_trig.h); the
// steps then go one by one, each with its look at the keyboard, and a key
// or a fault mid-batch leaves the rest of the batch unused.
template <class Product, class Trig, bool Radii>
[[gnu::always_inline]] inline bool walk_tight_with(Console& con, const Edition& ed, ProgramState& s,
                                                   const TightWalk& w) {
  constexpr int lanes = Trig::lanes;
  const double increment = s.increment, pi = s.pi_value;
  const CircleFrame circle{s.centre_x, s.centre_y, s.radius};
  const long double trig_limit = con.trig_limit();
  const uint8_t dot_colour = s.erasing == 1 ? 0 : 11;
  const bool erasing = s.erasing == 1;
  uint8_t* const pixels = con.screen().picture();
  Platform& platform = con.platform();
  Keyboard& keyboard = con.keyboard();
  WalkSnapshot& snapshot = con.walk_snapshot();

  double angle = s.angle, theta = 0;
  // The point before rounding, from the scalar functions, as the state and
  // the snapshot hold it: worked out only when they are written.
  double x = s.point_x, y = s.point_y;
  bool point_known = true;
  auto point = [&] {
    if (!point_known) {
      x = circle.centre_x + circle.radius * std::cos(theta);
      y = circle.centre_y + circle.radius * std::sin(theta);
      point_known = true;
    }
  };
  uint64_t hue = w.hue;
  uint64_t steps = snapshot.steps;
  const uint64_t first_step = steps;
  PixelPoint last = con.screen().last_point();
  Platform::LookCountdown countdown = platform.take_countdown();
  auto write_back = [&] {
    platform.put_countdown(countdown);
    point();
    s.angle = angle;
    s.point_x = x;
    s.point_y = y;
    if (Radii) s.hue = static_cast<double>(hue);
    if (steps != first_step) {
      s.key_text = KeyText();
      con.screen().set_last_point(last);
      platform.mark_changed();
    }
    publish(snapshot, steps, angle, x, y);
  };
  try {
    for (;;) {
      // The next batch of angles; `ready` of them, fewer when one faults.
      double angles[lanes], thetas[lanes] = {};
      int ready = 0;
      bool faults = false;
      for (double a = angle; ready < lanes; ++ready) {
        double next;
        if (!quick_sum(increment, a, next)) [[unlikely]] {
          next = extended_sum(increment, a);
          if (!std::isfinite(next)) {  // the store faults
            faults = true;
            break;
          }
        }
        double t;
        if (!quick_radians<Product>(w.scale, next, t)) [[unlikely]] {
          const long double extended = extended_radians(pi, next);
          if (!(std::fabs(extended) < trig_limit)) {  // the cosine faults
            faults = true;
            break;
          }
          t = static_cast<double>(extended);
        }
        a = next;
        angles[ready] = next;
        thetas[ready] = t;
      }
      int32_t px[lanes], py[lanes];
      if (ready > 0) circle_pixels<Trig>(circle, thetas, px, py);
      for (int k = 0; k < ready; ++k) {
        angle = angles[k];
        theta = thetas[k];
        point_known = false;
        last = {px[k], py[k]};
        if (Radii) {
          ++hue;
          uint8_t c = static_cast<uint8_t>(hue & 15);
          if (c == 0) c = 1;
          if (erasing) c = 0;
          paint_line_inside(pixels, w.centre.x, w.centre.y, last.x, last.y, c);
        } else {
          pixels[last.y * screen_width + last.x] = dot_colour;
        }
        ++steps;
        KeyText key;
        if (keyboard.poll_key(countdown, key, [&] {
              point();
              publish(snapshot, steps, angle, x, y);
              platform.mark_changed();
            })) [[unlikely]] {
          if (!(key == ed.empty_text)) {
            write_back();
            s.key_text = key;
            return true;
          }
        }
        if (Radii && hue >= (uint64_t{1} << 53) - 1) {  // one more would not be exact
          write_back();
          return false;
        }
      }
      if (faults) break;
    }
  } catch (...) {
    // The program's exit unwinds through here: it finds the state as it is.
    write_back();
    throw;
  }
  write_back();
  return false;
}

template <class Product, class Trig>
[[gnu::always_inline]] inline bool walk_tight_as(Console& con, const Edition& ed, ProgramState& s,
                                                 const TightWalk& w) {
  if (s.style == 1) return walk_tight_with<Product, Trig, false>(con, ed, s, w);
  return walk_tight_with<Product, Trig, true>(con, ed, s, w);
}

// The exact product of two doubles by fused multiply-add where the
// processor has it, by halves elsewhere; the sines and cosines by the
// widest vector functions it runs. Both chosen when the program runs.
#if defined(__x86_64__) && defined(__GNUC__)
#ifdef ANGLESTEP_VECTOR_TRIG
[[gnu::target("avx512f,avx2,fma")]] bool walk_tight_avx512(Console& con, const Edition& ed, ProgramState& s,
                                                          const TightWalk& w) {
  return walk_tight_as<FusedProduct, Avx512Trig>(con, ed, s, w);
}
[[gnu::target("avx2,fma")]] bool walk_tight_avx2(Console& con, const Edition& ed, ProgramState& s,
                                                 const TightWalk& w) {
  return walk_tight_as<FusedProduct, Avx2Trig>(con, ed, s, w);
}
#endif
#ifndef __FMA__
[[gnu::target("fma")]] bool walk_tight_fused(Console& con, const Edition& ed, ProgramState& s,
                                             const TightWalk& w) {
  return walk_tight_as<FusedProduct, ScalarTrig>(con, ed, s, w);
}
bool walk_tight_split(Console& con, const Edition& ed, ProgramState& s, const TightWalk& w) {
  return walk_tight_as<SplitProduct, ScalarTrig>(con, ed, s, w);
}
#endif
using TightLoop = bool (*)(Console&, const Edition&, ProgramState&, const TightWalk&);
TightLoop fastest_tight_loop() {
  switch (fastest_trig_path()) {
#ifdef ANGLESTEP_VECTOR_TRIG
    case TrigPath::avx512: return walk_tight_avx512;
    case TrigPath::avx2: return walk_tight_avx2;
#endif
    default: break;
  }
#ifdef __FMA__
  return [](Console& con, const Edition& ed, ProgramState& s, const TightWalk& w) {
    return walk_tight_as<FusedProduct, ScalarTrig>(con, ed, s, w);
  };
#else
  return __builtin_cpu_supports("fma") ? walk_tight_fused : walk_tight_split;
#endif
}
bool walk_tight(Console& con, const Edition& ed, ProgramState& s, const TightWalk& w) {
  static const TightLoop loop = fastest_tight_loop();
  return loop(con, ed, s, w);
}
#elif defined(__FP_FAST_FMA) || defined(__FMA__)
bool walk_tight(Console& con, const Edition& ed, ProgramState& s, const TightWalk& w) {
  return walk_tight_as<FusedProduct, ScalarTrig>(con, ed, s, w);
}
#else
bool walk_tight(Console& con, const Edition& ed, ProgramState& s, const TightWalk& w) {
  return walk_tight_as<SplitProduct, ScalarTrig>(con, ed, s, w);
}
#endif

}  // namespace

void walk_pass(Console& con, const Edition& ed, ProgramState& s) {
  con.store(s.angle, static_cast<long double>(s.increment) + s.angle);
  circle_point(con, s, s.angle, s.point_x, s.point_y);
  if (s.style == 1) dot_step(con, s);
  else radius_step(con, s);
  WalkSnapshot& snapshot = con.walk_snapshot();
  ++snapshot.steps;
  s.key_text = con.poll_key([&] { publish(snapshot, snapshot.steps, s.angle, s.point_x, s.point_y); });
  take_key(con, ed, s);
}

void circle_walk(Console& con, const Edition& ed, ProgramState& s) {
  WalkSnapshot& snapshot = con.walk_snapshot();
  publish(snapshot, 0, s.angle, s.point_x, s.point_y);
  con.walk_begins(s.increment, s.style, s.angle, s.radius);
  while (s.key_text == ed.empty_text || s.key_text == ed.space_key) {
    TightWalk w;
    if (tight_walk_possible(con, s, w) && walk_tight(con, ed, s, w)) take_key(con, ed, s);
    else walk_pass(con, ed, s);
  }
  publish(snapshot, snapshot.steps, s.angle, s.point_x, s.point_y);
  con.walk_ends();
}

}  // namespace anglestep
