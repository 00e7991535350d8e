// SdlPlatform, continued: what the window shows (opening it, its title, the
// layers over the picture, presenting, saving and recording) and the outputs
// it leaves at the end. Events, keys, time and the speaker: sdl_platform.cpp.
#include "platform/sdl/sdl_platform.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <iostream>

#include "platform/command_line/command_line_texts.h"
#include "platform/files/picture_file.h"
#include "platform/text/cp437.h"
#include "platform/window/window_geometry.h"
#include "platform/sdl/x11_errors.h"
#include "platform/control/notice_panel.h"
#include "platform/text/text_picture.h"

namespace anglestep {

namespace {

constexpr int presents_per_second = 60;
// A caption is at most two lines of the picture's width, on a panel.
constexpr int caption_columns = screen_width / 8 - 2;

std::string display_failure(const char* sdl_error) {
  const char* driver = std::getenv("SDL_VIDEODRIVER");
  const char* x_display = std::getenv("DISPLAY");
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  const CommandLineTexts& t = command_line_texts();
  std::string where;
  const bool x11 = !driver || !*driver || std::string(driver) == "x11";
  if (!x11) where = fill(t.where_driver, {driver});
  else if (x_display && *x_display) where = fill(t.where_x, {x_display});
  else if (wayland && *wayland) where = fill(t.where_wayland, {wayland});
  else where = t.where_nowhere;
  return fill(t.no_window, {where, sdl_error});
}

// The video drivers SDL may try on its own. Left to itself, SDL ends up
// with its off-screen driver when no display can be opened, and the
// program would run in a window nobody can see; the Wayland client library
// also complains on standard error when there is no Wayland session.
std::string visible_video_drivers() {
  const char* wayland = std::getenv("WAYLAND_DISPLAY");
  std::string list;
  for (int i = 0; i < SDL_GetNumVideoDrivers(); ++i) {
    const std::string name = SDL_GetVideoDriver(i);
    if (name == "offscreen" || name == "dummy" || name == "evdev") continue;
    if (name == "wayland" && !(wayland && *wayland)) continue;
    list += (list.empty() ? "" : ",") + name;
  }
  return list;
}

}  // namespace


bool SdlPlatform::display_available() {
  if (video_) return true;
  const char* asked = std::getenv("SDL_VIDEODRIVER");
  if (!asked || !*asked) {
    const std::string drivers = visible_video_drivers();
    SDL_SetHint(SDL_HINT_VIDEODRIVER, drivers.empty() ? "none" : drivers.c_str());
  }
  // Before SDL's video starts: SDL keeps the handler it finds and puts it
  // back when it closes its X connections, whose last errors come then.
  keep_x_errors_from_ending_the_run(title_);
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) {
    std::cerr << title_ << ": " << display_failure(SDL_GetError()) << "\n";
    return false;
  }
  video_ = true;
  return true;
}

namespace {

// Narrower than this the strip's phrases break into single words.
constexpr int narrowest_strip = 12;

// A notice's line of text on its panel, in picture rows.
constexpr int notice_band_rows = 16 + 16;

// A window grown rightwards or downwards off the desktop comes back on it,
// its frame and all.
void keep_on_the_desktop(SDL_Window* w, const WindowFrame& f, int width, int height) {
  const SDL_Rect usable = SdlDisplay::usable_bounds();
  int x = 0, y = 0;
  SDL_GetWindowPosition(w, &x, &y);
  const int to_x = kept_on(x, usable.x, usable.w, width, f.left, f.right);
  const int to_y = kept_on(y, usable.y, usable.h, height, f.top, f.bottom);
  if (to_x != x || to_y != y) SDL_SetWindowPosition(w, to_x, to_y);
}

}  // namespace

int SdlPlatform::band_rows() const {
  // Captions keep their band below the picture, and a notice takes their
  // place for its moment; without them, a band of one notice's height,
  // unless the strip holds the notices.
  if (script_.script().captions()) return caption_band_rows;
  return strip_shown() ? 0 : notice_band_rows;
}

StripFit SdlPlatform::strip_fit(int wanted, const WindowFrame& f) const {
  const SDL_Rect usable = SdlDisplay::usable_bounds();
  // The strip holds the notices: only captions keep a band below.
  const int band = script_.script().captions() ? caption_band_rows : 0;
  return fit_strip(usable.w - f.left - f.right, usable.h - f.top - f.bottom, wanted, StripPicture::widest,
                   narrowest_strip, band);
}

void SdlPlatform::open_display() {
  if (display_.is_open() || !display_available()) return;
  const SDL_Rect usable = SdlDisplay::usable_bounds();
  display_.set_band_height(band_rows());
  display_.set_fill(fills());
  int scale = 1;
  auto fit = [&](const WindowFrame& f) {
    scale = choose_scale(options_.scale, usable.w - f.left - f.right, usable.h - f.top - f.bottom, 0, band_rows());
    scale_before_strip_ = 0;
    if (strip_shown()) {
      const StripFit fit = strip_fit(scale, f);
      strip_.set_columns(fit.columns);
      if (fit.scale < scale) scale_before_strip_ = scale;
      scale = fit.scale;
    }
    fitted_height_ = (screen_height + band_rows()) * scale;
    return SdlDisplay::Shape{scale, strip_shown() ? strip_.width() : 0};
  };
  std::string error;
  if (!display_.open(window_title(), title_, fit, options_.fullscreen, error)) {
    std::cerr << title_ << ": " << fill(command_line_texts().window_failed, {error}) << "\n";
    return;
  }
  // A saved scale too large for today's screen is no --scale to mention.
  if (options_.scale > scale && options_.given.scale)
    std::cerr << title_ << ": "
              << fill(command_line_texts().scale_too_large, {std::to_string(options_.scale), std::to_string(usable.w),
                                                             std::to_string(usable.h), std::to_string(scale)})
              << "\n";
  shown_title_ = window_title();
  scale_ = scale;
  notices_.opened(ms_at(counter()));
  notices_changed();
  SDL_StartTextInput();
  picture_changed_ = true;
  last_present_ticks_ = 0;
}

void SdlPlatform::close_display() {
  keep_window_scale();
  display_.close();
  shown_title_.clear();
}

std::string SdlPlatform::window_title() const {
  const CommandLineTexts& words = command_line_texts();
  const std::string dash = " \xE2\x80\x94 ";
  std::string t = title_ + dash + fill(words.title_speed, {speed() == 0 ? std::string("max") : std::to_string(speed())});
  if (paused()) t += dash + words.title_held;
  if (recordings_.hotkey_recording()) t += dash + words.title_recording;
  return t;
}

void SdlPlatform::update_title() {
  if (!display_.is_open()) return;
  std::string t = window_title();
  if (t == shown_title_) return;
  display_.set_title(t);
  shown_title_ = std::move(t);
}

int SdlPlatform::ms_until_present_due(uint64_t now) const {
  const uint64_t due = last_present_ticks_ + counter_hz_ / presents_per_second;
  if (now >= due) return 0;
  return static_cast<int>((due - now) * 1000 / counter_hz_) + 1;
}

bool SdlPlatform::layers_due(uint64_t now) const {
  return layers_due_ || (layers_change_ms_ != 0 && ms_at(now) >= layers_change_ms_);
}

void SdlPlatform::update_layers(uint64_t now) {
  if (!layers_due(now)) return;
  const uint64_t ms = ms_at(now);
  layers_due_ = false;
  layers_change_ms_ = notices_.next_change(ms);
  display_.set_layers(layers_at(ms));
  // The strip, when it shows, holds the moment's notice.
  if (strip_shown()) strip_due_ = true;
}

std::vector<SdlDisplay::Layer> SdlPlatform::layers_at(uint64_t ms) const {
  std::vector<SdlDisplay::Layer> layers;
  // With the strip on, the moment's notice is on its last rows instead.
  // A lesson's caption has the bar below; while the moment's notice lasts,
  // the notice takes the caption's place there (the program's text stays clear).
  bool failed = false;
  const std::string message = notice_text(notices_, ms, speed(), saved_text_, failed);
  const bool caption_shown = !caption_.empty() && (message.empty() || strip_shown());
  for (NoticePanel& n : notice_panels(notices_, ms, speed(), saved_text_, strip_shown()))
    layers.push_back({n.panel.width, n.panel.height, std::move(n.panel.pixels), n.where});
  // The walk seen from the back of the room, while it is on: a halo round
  // the newest point (the end of the newest radius) and the step count.
  if (count_shown_now()) {
    const WalkSnapshot& w = walk_snapshot();
    const int x = static_cast<int>(std::lround(w.point_x)), y = static_cast<int>(std::lround(w.point_y));
    if (x >= 0 && x < screen_width && y >= 0 && y < screen_height) {
      HaloPicture halo = halo_round(y);
      layers.push_back({halo.size, halo.size, std::move(halo.pixels), Placement::at_point, x, y});
    }
    TextPanel count = large_text_panel(std::to_string(w.steps));
    layers.push_back({count.width, count.height, std::move(count.pixels), Placement::bottom_right});
  }
  if (presets_shown_) {
    std::vector<std::string> lines;
    const std::string list = command_line_texts().presets_list;
    for (size_t start = 0; start <= list.size();) {
      const size_t end = std::min(list.find('\n', start), list.size());
      lines.push_back(cp437_or_question_marks(list.substr(start, end - start)));
      if (lines.size() == 1) lines.emplace_back();  // the heading stands apart
      start = end + 1;
    }
    TextPanel p = text_panel(lines, 15, 1, 7);
    layers.push_back({p.width, p.height, std::move(p.pixels), Placement::middle});
  }
  if (caption_shown) {
    // Large and apart from the picture, in the band kept free below it.
    TextPanel p = text_panel(wrapped_lines(caption_, caption_columns), 15, 0, 8, caption_margin);
    layers.push_back({p.width, p.height, std::move(p.pixels), Placement::bottom});
  }
  // The arc round the newest point, four times larger, in the picture's
  // middle (inside the ring, away from the text rows).
  // A pointer held on the picture: the arc under it instead.
  if (pointer_.held(ms)) {
    Magnified m = magnified(pixels(), pointer_.x(), pointer_.y());
    layers.push_back({m.panel.width, m.panel.height, std::move(m.panel.pixels), Placement::middle});
  } else if (magnifier_now()) {
    const WalkSnapshot& w = walk_snapshot();
    Magnified m = magnified(pixels(), static_cast<int>(std::lround(w.point_x)), static_cast<int>(std::lround(w.point_y)));
    layers.push_back({m.panel.width, m.panel.height, std::move(m.panel.pixels), Placement::middle});
  }
  return layers;
}

bool SdlPlatform::magnifier_now() const { return hotkeys_.magnifier_shown() && readout_.current(); }

bool SdlPlatform::count_shown_now() const { return hotkeys_.walk_marks_shown() && readout_.current(); }

void SdlPlatform::present_if_due(uint64_t now) {
  // A new step count to show.
  if ((count_shown_now() || magnifier_now()) && walk_snapshot().steps != count_at_) {
    count_at_ = walk_snapshot().steps;
    layers_due_ = true;
  }
  // The desktop may frame the window after its last window event: asked
  // again at the first presents (a desktop without frames never answers).
  if (!framed_ && refit_tries_ < 120) {
    ++refit_tries_;
    refit_once_framed();
  }
  // A press that has become a hold, or a hold let go.
  if (pointer_.held(ms_at(now)) != pointer_magnified_) {
    pointer_magnified_ = !pointer_magnified_;
    layers_due_ = true;
  }
  update_layers(now);
  const bool strip_due = strip_due_ && strip_shown();
  if (!display_.is_open() || !(picture_changed_ || strip_due || display_.needs_redraw())) return;
  if (last_present_ticks_ != 0 && ms_until_present_due(now) > 0) return;
  const bool picture_changed = picture_changed_;
  picture_changed_ = false;
  if (timing_.on()) timing_.begin_present(counter());
  if (strip_shown()) {
    // The walk moved or something the strip tells changed: read the snapshot now.
    if (picture_changed || strip_due) draw_strip();
    const SdlDisplay::StripFrame frame{strip_.pixels(), strip_.first_changed(), strip_.last_changed()};
    display_.present(pixels(), &frame);
    strip_.take_changes();
  } else {
    display_.present(pixels());
  }
  if (timing_.on()) timing_.presented(counter());
  last_present_ticks_ = now;
  if (recordings_.recording_frames()) recordings_.presented(frame_now(now));
}

void SdlPlatform::draw_strip() {
  strip_due_ = false;
  const WalkRecord* walk = readout_.last();
  if (!walk) {
    strip_.show(with_notice({std::string(readout_labels(language_).waiting)}));
    return;
  }
  strip_.show(with_notice(strip_lines(*walk, progress_now(*walk, walk_snapshot(), paused(), speed()), language_,
                                      static_cast<std::size_t>(strip_.columns()))));
}

// The moment's notice on the strip's last rows, wrapped to its width.
std::vector<std::string> SdlPlatform::with_notice(std::vector<std::string> lines) const {
  bool failed = false;
  const std::string notice = notice_text(notices_, ms_at(counter()), speed(), saved_text_, failed);
  if (notice.empty()) return lines;
  const std::vector<std::string> words = wrap_words(notice, static_cast<std::size_t>(strip_.columns()));
  const std::size_t at = StripPicture::rows - std::min<std::size_t>(words.size(), StripPicture::rows);
  lines.resize(StripPicture::rows);
  for (std::size_t i = 0; at + i < lines.size(); ++i) lines[at + i] = words[i];
  return lines;
}

void SdlPlatform::show_strip(bool on) {
  // The window fits the desktop with the strip, at a smaller whole scale
  // or with a narrower strip; off again, it is back at its scale before,
  // as far as it fits with the band the notices then take.
  SDL_Window* w = window();
  const Uint32 not_ours = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED;
  const WindowFrame frame = display_.frame();
  int now = scale_;
  if (w) {
    int width = 0, height = 0;
    SDL_GetWindowSize(w, &width, &height);
    now = std::max(1, height / (screen_height + display_.band_height()));
  }
  const StripFit fit = strip_fit(now, frame);
  int scale = 0;  // 0: the window as it is, but for the strip
  if (w && !(SDL_GetWindowFlags(w) & not_ours)) {
    if (on) {
      scale = fit.scale;
      if (fit.scale < now) scale_before_strip_ = now;
    } else {
      const SDL_Rect usable = SdlDisplay::usable_bounds();
      scale = choose_scale(scale_before_strip_ != 0 ? scale_before_strip_ : now,
                           usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom, 0, band_rows());
      scale_before_strip_ = 0;
    }
    fitted_height_ = (screen_height + band_rows()) * scale;
  }
  if (on) strip_.set_columns(fit.columns);
  display_.set_band_height(band_rows());
  display_.set_strip_width(on ? strip_.width() : 0, scale);
  if (scale > 0)
    keep_on_the_desktop(w, frame, (screen_width + (on ? strip_.width() : 0)) * scale,
                        (screen_height + band_rows()) * scale);
  strip_.mark_all();
  strip_due_ = true;
}

void SdlPlatform::refit_once_framed() {
  if (framed_ || !window()) return;
  const WindowFrame frame = display_.frame();
  if (frame == WindowFrame{}) return;
  framed_ = true;
  const Uint32 not_ours = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_FULLSCREEN_DESKTOP | SDL_WINDOW_MAXIMIZED;
  if (SDL_GetWindowFlags(window()) & not_ours) return;
  // A desktop that did not tell the frame before the window showed: the
  // window is fitted again with it.
  int width = 0, height = 0;
  SDL_GetWindowSize(window(), &width, &height);
  const int now = std::max(1, height / (screen_height + display_.band_height()));
  if (strip_shown()) {
    const StripFit fit = strip_fit(now, frame);
    if (fit.columns != strip_.columns() || fit.scale != now) return show_strip(true);
  } else {
    const SDL_Rect usable = SdlDisplay::usable_bounds();
    const int scale = choose_scale(now, usable.w - frame.left - frame.right, usable.h - frame.top - frame.bottom, 0,
                                   band_rows());
    if (scale != now) {
      display_.set_strip_width(0, scale);
      fitted_height_ = height = (screen_height + band_rows()) * scale;
      width = screen_width * scale;
    }
  }
  keep_on_the_desktop(window(), frame, width, height);
}

void SdlPlatform::walk_began(const WalkStart& start) {
  readout_.begin(start);
  strip_due_ = true;
}

void SdlPlatform::walk_ended() {
  readout_.end();
  after_walk_ = true;
  strip_due_ = true;
  layers_due_ = true;  // the step count goes
}

void SdlPlatform::present_now() {
  picture_changed_ = false;
  display_.present(pixels());
}

void SdlPlatform::save_picture() {
  char folder[4096];
  const std::string where = ::getcwd(folder, sizeof folder) ? folder : ".";
  std::string error;
  const std::string path = save_picture_in_folder(where, title_, std::time(nullptr), pixels(), error);
  const std::string said = path.empty() ? fill(command_line_texts().picture_not_saved, {error})
                                        : fill(command_line_texts().picture_saved, {path});
  if (path.empty()) report_failed_output(said);
  else std::cerr << title_ << ": " << said << "\n";
  // On the screen too, for a moment; a long name keeps its end, which tells most.
  saved_text_ = keep_the_end(cp437_or_question_marks(said), screen_width / 8 - 4);
  notices_.picture_saved(ms_at(counter()), !path.empty());
  notices_changed();
}

void SdlPlatform::keep_window_scale() {
  // A window the user made taller or shorter chose a scale, in whole steps
  // of the picture and the strip. Taken when the window goes, settled: not
  // at each step of a drag, nor from the sizes a full screen passes through.
  // The height alone says it was the user: the strip changes only the
  // width, and a desktop may cut a window widened for it to the screen.
  SDL_Window* w = window();
  const Uint32 not_chosen = SDL_WINDOW_FULLSCREEN | SDL_WINDOW_MAXIMIZED | SDL_WINDOW_MINIMIZED;
  if (!w || scale_ == 0 || (SDL_GetWindowFlags(w) & not_chosen)) return;
  int width = 0, height = 0;
  SDL_GetWindowSize(w, &width, &height);
  if (height == (screen_height + display_.band_height()) * scale_ || height == fitted_height_) return;
  const int scale =
      std::clamp(largest_scale_that_fits(width, height, display_.strip_width(), display_.band_height()), 1, 16);
  if (scale != scale_) settings_.change([&](WindowSettings& s) { s.scale = scale; });
}

void SdlPlatform::toggle_recording() {
  char folder[4096];
  const std::string where = ::getcwd(folder, sizeof folder) ? folder : ".";
  bool failed = false;
  const std::string said = recordings_.toggle(frame_now(counter()), where, failed);
  if (failed) report_failed_output(said);
  else std::cerr << title_ << ": " << said << "\n";
  update_title();
}

bool SdlPlatform::finish_outputs() {
  keep_window_scale();
  std::vector<std::string> said;
  for (const std::string& failure : recordings_.finish(frame_now(counter()), quit_in_look_, said))
    report_failed_output(failure);
  for (const std::string& s : said) std::cerr << title_ << ": " << s << "\n";
  return Platform::finish_outputs();
}

}  // namespace anglestep
