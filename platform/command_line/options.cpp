#include "platform/command_line/options.h"

#include <fcntl.h>
#include <unistd.h>

#include <cctype>
#include <cerrno>
#include <cstdlib>
#include <string_view>
#include <vector>

#include "platform/command_line/command_line_texts.h"
#include "platform/text/printable.h"

namespace anglestep {

std::optional<uint64_t> parse_clock(const std::string& text) {
  // HH:MM:SS[.fraction]
  unsigned h = 0, m = 0, s = 0;
  size_t i = 0;
  auto field = [&](unsigned& out, unsigned limit) {
    if (i + 2 > text.size() || !std::isdigit((unsigned char)text[i]) ||
        !std::isdigit((unsigned char)text[i + 1]))
      return false;
    out = (text[i] - '0') * 10 + (text[i + 1] - '0');
    i += 2;
    return out < limit;
  };
  if (!field(h, 24) || i >= text.size() || text[i++] != ':' || !field(m, 60) ||
      i >= text.size() || text[i++] != ':' || !field(s, 60))
    return std::nullopt;
  long double fraction = 0;
  if (i < text.size()) {
    if (text[i++] != '.' || i == text.size()) return std::nullopt;
    long double scale = 0.1L;
    for (; i < text.size(); ++i) {
      if (!std::isdigit((unsigned char)text[i])) return std::nullopt;
      fraction += (text[i] - '0') * scale;
      scale /= 10;
    }
  }
  const uint64_t whole = (uint64_t(h) * 3600 + m * 60 + s) * 1193180ull;
  return whole + static_cast<uint64_t>(fraction * 1193180.0L + 0.5L);
}

std::optional<uint64_t> parse_whole_number(std::string_view text, uint64_t limit) {
  if (text.empty() || text.size() > 12) return std::nullopt;
  uint64_t v = 0;
  for (char c : text) {
    if (!std::isdigit((unsigned char)c)) return std::nullopt;
    v = v * 10 + (c - '0');
  }
  if (v == 0 || v > limit) return std::nullopt;
  return v;
}

std::optional<uint32_t> parse_speed(std::string_view text) {
  if (text == "max") return 0;
  const auto n = parse_whole_number(text, max_speed_equivalent);
  if (!n) return std::nullopt;
  return static_cast<uint32_t>(*n);
}

namespace {

bool parse_count(std::string_view text, uint64_t limit, uint64_t& out) {
  const auto n = parse_whole_number(text, limit);
  if (n) out = *n;
  return n.has_value();
}

}  // namespace

std::optional<std::string> parse_options(int argc, char** argv, Options& o) {
  const CommandLineTexts& t = command_line_texts();
  std::vector<std::string> window_only;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    std::string value;
    bool has_value = false;
    if (arg.substr(0, 2) == "--") {
      if (auto eq = arg.find('='); eq != std::string_view::npos) {
        value = std::string(arg.substr(eq + 1));
        arg = arg.substr(0, eq);
        has_value = true;
      }
    }
    auto need = [&](std::string& out) -> bool {
      if (has_value) {
        out = value;
        return true;
      }
      if (i + 1 >= argc) return false;
      out = argv[++i];
      return true;
    };
    std::string v;
    const bool is_flag = arg == "--help" || arg == "-h" || arg == "--version" || arg == "--headless" ||
                         arg == "--fullscreen" || arg == "--gif-once" || arg == "--quiet" ||
                         arg == "--readout-strip" || arg == "--no-config" || arg == "--fill" ||
                         arg == "--compare";
    // "--headless=no" must not turn the headless mode on.
    if (is_flag && has_value) return fill(t.takes_no_value, {arg});
    if (arg == "--help" || arg == "-h") {
      o.help = true;
    } else if (arg == "--version") {
      o.version = true;
    } else if (arg == "--headless") {
      o.headless = true;
    } else if (arg == "--readout-strip") {
      o.readout_strip = o.given.readout_strip = true;
      window_only.push_back("--readout-strip");
    } else if (arg == "--fill") {
      o.fill = o.given.fill = true;
      window_only.push_back("--fill");
    } else if (arg == "--fullscreen") {
      o.fullscreen = o.given.fullscreen = true;
      window_only.push_back("--fullscreen");
    } else if (arg == "--no-config") {
      o.no_config = true;
    } else if (arg == "--ready-fd") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, 1u << 20, n) || n < 3)
        return t.ready_fd_number;
      if (::fcntl(static_cast<int>(n), F_GETFD) < 0) return fill(t.ready_fd_closed, {v});
      o.ready_fd = static_cast<int>(n);
    } else if (arg == "--shot" || arg == "--script" || arg == "--notes" || arg == "--audio" || arg == "--gif" ||
               arg == "--record-keys" || arg == "--readout") {
      if (!need(v) || v.empty()) return fill(t.needs_file_name, {arg});
      (arg == "--shot"      ? o.shot
       : arg == "--script"  ? o.script
       : arg == "--notes"   ? o.notes
       : arg == "--audio"   ? o.audio
       : arg == "--gif"     ? o.gif
       : arg == "--readout" ? o.readout
                            : o.record_keys) = v;
    } else if (arg == "--compare") {
      o.compare = true;
    } else if (arg == "--compare-with") {
      if (!need(v) || (v != "nl" && v != "en")) return t.compare_with_values;
      o.compare = true;
      o.compare_with = v;
    } else if (arg == "--script-right" || arg == "--shot-left" || arg == "--shot-right") {
      // Each names a side of two: it means two.
      if (!need(v) || v.empty()) return fill(t.needs_file_name, {arg});
      (arg == "--script-right" ? o.script_right : arg == "--shot-left" ? o.shot_left : o.shot_right) = v;
      o.compare = true;
    } else if (arg == "--gif-fps") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, 50, n)) return t.gif_fps_range;
      o.gif_fps = static_cast<int>(n);
    } else if (arg == "--gif-steps") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, max_speed_equivalent, n))
        return t.gif_steps_range;
      o.gif_steps = n;
    } else if (arg == "--gif-once") {
      o.gif_once = true;
    } else if (arg == "--quiet") {
      o.quiet = true;
    } else if (arg == "--scale") {
      uint64_t n = 0;
      if (!need(v) || !parse_count(v, 16, n)) return t.scale_range;
      o.scale = static_cast<int>(n);
      o.given.scale = true;
      window_only.push_back("--scale");
    } else if (arg == "--speed") {
      if (!need(v)) return t.speed_missing;
      const auto speed = parse_speed(v);
      if (!speed) return t.speed_range;
      o.speed = *speed;
      o.given.speed = true;
    } else if (arg == "--clock") {
      if (!need(v)) return t.clock_missing;
      auto c = parse_clock(v);
      if (!c) return fill(t.clock_bad, {v});
      o.clock_cycles = *c;
    } else if (arg == "--speaker") {
      if (!need(v) || (v != "raw" && v != "cone")) return t.speaker_values;
      o.raw_speaker = v == "raw";
    } else {
      return fill(t.unknown_option, {quoted_excerpt(arg)});
    }
  }
  if (!o.record_keys.empty()) window_only.push_back("--record-keys");
  if (o.headless && !window_only.empty()) {
    std::string named = window_only.front();
    for (size_t k = 1; k < window_only.size(); ++k)
      if (window_only[k] != window_only[0]) named += t.and_word + window_only[k];
    return fill(t.window_only, {named});
  }
  // The window has no such outputs: better a word now than a file missing later.
  if (!o.headless && !o.help && !o.version &&
      (!o.shot.empty() || !o.notes.empty() || !o.audio.empty() || !o.readout.empty() || !o.shot_left.empty() ||
       !o.shot_right.empty()))
    return t.headless_only;
  if (o.compare && (!o.audio.empty() || !o.notes.empty())) return t.compare_no_sound;
  return std::nullopt;
}

void say_ready(const Options& options) {
  if (options.ready_fd < 0) return;
  // Whoever waits may have gone; that is no reason to stop the run.
  while (::write(options.ready_fd, "ready\n", 6) < 0 && errno == EINTR) {
  }
  ::close(options.ready_fd);
}

std::string usage_text(const std::string& program) { return fill(command_line_texts().usage, {program}); }

}  // namespace anglestep
