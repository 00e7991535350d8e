/*
 * Joins the C++ program to the page's JavaScript object, Module.anglestepPage. The EM_JS bodies
 * run as JavaScript, and the functions in namespace anglestep wrap them, passing bools as ints and
 * text as a pointer with its length. Without a page object the notices do nothing and the queries
 * fall back to a fixed answer, but the two waits need the object to exist. Reading the address
 * takes two calls in a fixed order, which share a string kept on Module.
 */
#include "platform/web/page_bridge.h"

#include <emscripten.h>

namespace {

// clang-format off
EM_JS(int, js_has_canvas, (), {
  const page = Module.anglestepPage;
  return page && page.canvasReady ? 1 : 0;
});

// 0 also stands for a page object whose rate is not set.
EM_JS(int, js_audio_rate, (), {
  const page = Module.anglestepPage;
  return page && page.audioRate ? page.audioRate : 0;
});

EM_JS(int, js_audio_lead, (), {
  const page = Module.anglestepPage;
  return page && page.audioLead ? page.audioLead : 0;
});

EM_JS(void, js_sound_wanted, (), {
  if (Module.anglestepPage) Module.anglestepPage.soundWanted();
});

// Local time since midnight: 01:02:03.004 gives 3723004.
EM_JS(double, js_time_of_day_ms, (), {
  const d = new Date();
  return ((d.getHours() * 60 + d.getMinutes()) * 60 + d.getSeconds()) * 1000 + d.getMilliseconds();
});

EM_JS(void, js_show_display, (int picture), {
  if (Module.anglestepPage) Module.anglestepPage.showDisplay(picture !== 0);
});

// The length goes along because a string_view need not end in a NUL.
EM_JS(void, js_write_console, (const char* text, int length), {
  if (Module.anglestepPage) Module.anglestepPage.writeConsole(UTF8ToString(text, length));
});

// A 32-bit value reaches JavaScript signed; >>> 0 makes it unsigned again, so 4294967295 does not
// arrive as -1.
EM_JS(void, js_speed_changed, (unsigned speed), {
  if (Module.anglestepPage) Module.anglestepPage.speedChanged(speed >>> 0);
});

EM_JS(void, js_paused_changed, (int paused), {
  if (Module.anglestepPage) Module.anglestepPage.pausedChanged(paused !== 0);
});

EM_JS(void, js_rest_changed, (int rest), {
  if (Module.anglestepPage) Module.anglestepPage.restChanged(rest);
});

EM_JS(void, js_link_script_done, (), {
  if (Module.anglestepPage) Module.anglestepPage.linkScriptDone();
});

EM_JS(void, js_lesson_held, (int held, int hold, int back), {
  if (Module.anglestepPage) Module.anglestepPage.lessonHeld(held !== 0, hold, back !== 0);
});

// The address's options one after another, each ended by a NUL (a NUL
// inside a value parts it too, and the parts are read as options of their
// own); first the size, then the bytes.
EM_JS(int, js_address_size, (), {
  const page = Module.anglestepPage;
  if (!page) return 0;
  const end = String.fromCharCode(0);
  Module.anglestepAddress = page.address().map((pair) => pair + end).join("");
  return lengthBytesUTF8(Module.anglestepAddress) + 1;
});

// Needs js_address_size to have run first, as that leaves the string here. `size` counts the
// closing NUL, which stringToUTF8 writes within it.
EM_JS(void, js_address_copy, (char* to, int size), {
  stringToUTF8(Module.anglestepAddress || "", to, size);
});

EM_JS(void, js_ended, (int status), {
  if (Module.anglestepPage) Module.anglestepPage.ended(status);
});

// Beside another program: the steps the walk may take now of the one
// clock both walk by (none: it waits), and its walk's end.
EM_JS(double, js_steps_allowed, (double steps), {
  const page = Module.anglestepPage;
  return page && page.stepsAllowed ? page.stepsAllowed(steps) : 1e15;
});

// The method is optional: a page object without it is passed over.
EM_JS(void, js_walk_stopped, (), {
  const page = Module.anglestepPage;
  if (page && page.walkStopped) page.walkStopped();
});

// The program is suspended until the promise settles, and the page's own events run meanwhile, so
// state they touch may differ afterwards.
EM_ASYNC_JS(void, js_sleep, (double ms, int until_key), {
  await Module.anglestepPage.sleep(ms, until_key !== 0);
});
EM_ASYNC_JS(void, js_next_frame, (), {
  await Module.anglestepPage.nextFrame();
});
// clang-format on

}  // namespace

namespace anglestep {

bool page_has_canvas() { return js_has_canvas() != 0; }
int page_audio_rate() { return js_audio_rate(); }
int page_audio_lead() { return js_audio_lead(); }
void page_sound_wanted() { js_sound_wanted(); }
double page_time_of_day_ms() { return js_time_of_day_ms(); }
void page_show_display(bool picture) { js_show_display(picture ? 1 : 0); }
void page_write_console(std::string_view text) {
  js_write_console(text.data(), static_cast<int>(text.size()));
}
void page_speed_changed(unsigned speed) { js_speed_changed(speed); }
void page_ended(int status) { js_ended(status); }
void page_paused_changed(bool paused) { js_paused_changed(paused ? 1 : 0); }
void page_rest_changed(int rest) { js_rest_changed(rest); }
void page_link_script_done() { js_link_script_done(); }
void page_lesson_held(bool held, int hold, bool back) { js_lesson_held(held ? 1 : 0, hold, back ? 1 : 0); }
std::vector<std::string> page_address() {
  const int size = js_address_size();
  std::vector<std::string> pairs;
  // A size of 1 is the closing NUL alone: no options.
  if (size <= 1) return pairs;
  std::string bytes(static_cast<size_t>(size), '\0');
  js_address_copy(bytes.data(), size);
  // Drops the closing NUL but keeps the one that ends the last option.
  bytes.resize(static_cast<size_t>(size) - 1);
  // "a=1" and "b" arrive as 6 bytes: the first cut takes 0 to 3, the next starts at 4, and the
  // loop ends at 6.
  for (size_t at = 0; at < bytes.size();) {
    const size_t end = bytes.find('\0', at);
    pairs.push_back(bytes.substr(at, end - at));
    // Without this case npos + 1 would wrap to 0 and start the loop over.
    at = end == std::string::npos ? bytes.size() : end + 1;
  }
  return pairs;
}
// Crosses as a double, which holds whole numbers exactly up to 2^53.
double page_steps_allowed(uint64_t steps) { return js_steps_allowed(static_cast<double>(steps)); }
void page_walk_stopped() { js_walk_stopped(); }
void page_sleep(double ms, bool until_key) { js_sleep(ms, until_key ? 1 : 0); }
void page_next_frame() { js_next_frame(); }

}  // namespace anglestep
