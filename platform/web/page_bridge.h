#pragma once
#include <cstdint>
// Calls from the program into its page (web/pages/anglestep-page.js, which
// sets Module.anglestepPage before the program starts). The page draws,
// plays and shows; these only tell it what and when.

#include <string>
#include <string_view>
#include <vector>

namespace anglestep {

// The page has a canvas to draw on.
bool page_has_canvas();
// The sample rate of the page's audio output, or 0 when it has none, and
// by how many samples its requests may come early or late.
int page_audio_rate();
int page_audio_lead();
// The speaker turned on: an output that stopped asking while all was quiet
// is to start again (the page asks soon, never from inside this call).
void page_sound_wanted();
// Milliseconds since local midnight, by the computer's clock.
double page_time_of_day_ms();
// Shows the picture (true) or the text console (false).
void page_show_display(bool picture);
// Appends to the text console.
void page_write_console(std::string_view text);
void page_speed_changed(unsigned speed);
// The pause control's state, and what the program is doing (PageRest).
void page_paused_changed(bool paused);
void page_rest_changed(int rest);
// The link's key script has been played to its end.
void page_link_script_done();
// A lesson's script holds for the presenter (true) or goes on again;
// `hold` counts the holds reached (from 1), and `back` says whether there
// is one to go back to.
void page_lesson_held(bool held, int hold, bool back);
// The options of the page's address, "name=value" each, decoded.
std::vector<std::string> page_address();
void page_ended(int status);
// Gives the processor back to the browser for `ms` milliseconds (0: just
// long enough for it to handle what waits); with `until_key` a key press
// ends the sleep early.
void page_sleep(double ms, bool until_key);
// Beside another program: how many more steps a walk that took `steps` may
// take now (the page's one clock of both walks; 0: wait), and that the
// walk has stopped.
double page_steps_allowed(uint64_t steps);
void page_walk_stopped();
// Gives the processor back until the browser has drawn its next frame.
void page_next_frame();

}  // namespace anglestep
