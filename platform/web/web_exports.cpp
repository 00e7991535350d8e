// The entry points the page calls while the program sleeps. Strings come
// through a scratch buffer here, so the page never needs the stack.

#include <emscripten.h>

#include <cstring>
#include <string>

#include "platform/command_line/command_line_texts.h"
#include "platform/keys/lessons.h"
#include "platform/text/printable.h"
#include "platform/web/page_bridge.h"
#include "platform/web/url_options.h"
#include "platform/web/web_platform.h"

namespace {

constexpr size_t scratch_half = 256;
char scratch[2 * scratch_half];

std::string_view scratch_text(const char* p) {
  return std::string_view(p, strnlen(p, scratch_half - 1));
}

}  // namespace

extern "C" {

// Room for the key text (first half) and the code (second half), UTF-8.
EMSCRIPTEN_KEEPALIVE char* anglestep_web_scratch() { return scratch; }

// modifiers: page_modifier_* bits. Returns page_key_action_* bits.
EMSCRIPTEN_KEEPALIVE int anglestep_web_key(int modifiers) {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  if (!platform) return 0;
  scratch[scratch_half - 1] = scratch[2 * scratch_half - 1] = '\0';
  anglestep::DomKeyEvent event;
  event.key = scratch_text(scratch);
  event.code = scratch_text(scratch + scratch_half);
  event.shift = modifiers & anglestep::page_modifier_shift;
  event.ctrl = modifiers & anglestep::page_modifier_ctrl;
  event.alt = modifiers & anglestep::page_modifier_alt;
  event.alt_graph = modifiers & anglestep::page_modifier_alt_graph;
  event.meta = modifiers & anglestep::page_modifier_meta;
  return platform->key_down(event);
}

// RGBA bytes of the 640 x 480 picture when it changed since the last call, else 0.
EMSCRIPTEN_KEEPALIVE const uint8_t* anglestep_web_frame() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? platform->frame_if_changed() : nullptr;
}

// The next `frames` mono float samples, or 0 when nothing runs.
EMSCRIPTEN_KEEPALIVE const float* anglestep_web_audio(int frames) {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  if (!platform || frames <= 0) return nullptr;
  return platform->render_audio(static_cast<size_t>(frames));
}

// 1 when the sound has died away and nothing waits to be played.
EMSCRIPTEN_KEEPALIVE int anglestep_web_audio_quiet() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return !platform || platform->audio_quiet() ? 1 : 0;
}

// The name for the picture saved now (NUL-terminated).
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_picture_name() {
  static std::string name;
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  name = platform ? platform->picture_name() : anglestep::WebPlatform::last_picture_name();
  return name.c_str();
}

// The keys the program took so far as a key script, for a shareable link.
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_walk_script() {
  static std::string script;
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  script = platform ? platform->walk_script() : "";
  return script.c_str();
}

// The readout panel's lines, one a line, when they changed since the last
// call, else 0; then anglestep_web_readout_news() gives what the live region
// is to say, one a line, oldest first ("" for nothing): "!" and the words
// for what must be said (a walk's turn, its close), "-" and the words for a
// near return a newer one may replace.
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_readout() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  const std::string* panel = platform ? platform->readout_if_changed() : nullptr;
  return panel ? panel->c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* anglestep_web_readout_news() {
  static std::string news;
  news.clear();
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  if (platform)
    for (const anglestep::ReadoutNews& n : platform->news()) news += (n.kept ? "!" : "-") + n.text + "\n";
  return news.c_str();
}

// The text mirror's line when it changed since the last call, else 0; then
// anglestep_web_mirror_news() gives what the log region is to say, one a
// line ("" for nothing).
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_mirror() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  const std::string* line = platform ? platform->mirror_if_changed() : nullptr;
  return line ? line->c_str() : nullptr;
}

EMSCRIPTEN_KEEPALIVE const char* anglestep_web_mirror_news() {
  static std::string news;
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  news = platform ? platform->take_mirror_news() : "";
  return news.c_str();
}

// What is wrong with the page's address, one line each ("" for nothing):
// the page shows it on its start cover, before the program runs.
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_address_problems() {
  static std::string lines;
  lines.clear();
  const anglestep::UrlSettings settings = anglestep::read_url_options(anglestep::page_address());
  for (const std::string& line : settings.problems) lines += line + "\n";
  if (const auto lesson = settings.page.find("lesson");
      lesson != settings.page.end() && !anglestep::find_lesson(anglestep::edition_lessons(), lesson->second)) {
    lines += anglestep::fill(anglestep::command_line_texts().url_option_no_lesson,
                             {anglestep::quoted_excerpt(lesson->second), anglestep::lesson_names(anglestep::edition_lessons())}) + "\n";
  }
  return lines.c_str();
}

// page_toggle_* bits: what of the page's own shows now.
EMSCRIPTEN_KEEPALIVE int anglestep_web_toggles() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? platform->toggles() : 0;
}

// The list of angles to try (UTF-8): a heading line, then for each digit
// 1 to 9 the digit, the angle and its words, apart by runs of blanks.
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_presets() { return anglestep::command_line_texts().presets_list; }

// The edition's lessons, one a line: the name, a blank, the title (UTF-8).
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_lessons() {
  static std::string list;
  list = anglestep::lesson_list(anglestep::edition_lessons());
  return list.c_str();
}

// The run so far (or, once it has ended, the whole run) as a key script to
// download, for a headless replay.
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_run_script() {
  static std::string script;
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  script = platform ? platform->run_script() : anglestep::WebPlatform::last_run_script();
  return script.c_str();
}

// What reached the audio output so far, as note log lines (NUL-terminated).
EMSCRIPTEN_KEEPALIVE const char* anglestep_web_note_log() {
  static std::string log;
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  log = platform && platform->audio() ? platform->audio()->note_log() : anglestep::WebPlatform::last_note_log();
  return log.c_str();
}

// A pointer on the picture: page_pointer_* kind, picture pixels. 1 when a
// release made a tap.
EMSCRIPTEN_KEEPALIVE int anglestep_web_pointer(int kind, int x, int y) {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform && platform->pointer(kind, x, y) ? 1 : 0;
}

// RGBA bytes of the 640 x 480 layer over the picture when it changed since
// the last call, else 0.
EMSCRIPTEN_KEEPALIVE const uint8_t* anglestep_web_marks() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? platform->marks_if_changed() : nullptr;
}

// Beside another program: the walk's pixels so far (x + 65536 y a step,
// from its first), their count in anglestep_web_walk_steps(), and the walks
// begun so far in anglestep_web_walks().
EMSCRIPTEN_KEEPALIVE const uint32_t* anglestep_web_walk_pixels() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? platform->walk_pixels().data() : nullptr;
}

EMSCRIPTEN_KEEPALIVE int anglestep_web_walk_steps() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? static_cast<int>(platform->walk_pixels().size()) : 0;
}

EMSCRIPTEN_KEEPALIVE int anglestep_web_walks() {
  anglestep::WebPlatform* platform = anglestep::WebPlatform::active();
  return platform ? static_cast<int>(platform->walks_begun()) : 0;
}

}  // extern "C"
