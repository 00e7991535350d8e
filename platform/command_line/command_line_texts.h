#pragma once
// The command line's own words: --help, the option errors, the refusals of
// outputs and key scripts, and the warnings the backends and apps print on
// standard error. One table per edition (command_line_en.cpp,
// command_line_nl.cpp); each app links only its own, so each binary speaks
// one language. The program's own texts are not here: they are the
// edition's (program/edition.h) and stay as they are in both.
//
// A text may hold %1 to %9, filled by fill() in that order of arguments, so
// that a language can put the parts where its sentence needs them.

#include <cstddef>
#include <initializer_list>
#include <string>
#include <string_view>

namespace anglestep {

struct CommandLineTexts {
  // --help: its opening (%1 for the program's name), then each option's
  // lines, named by its row in the options table (options.cpp), in the
  // table's order, then the rest.
  const char* usage;
  const char* option_help;
  const char* option_version;
  const char* option_scale;
  const char* option_fullscreen;
  const char* option_fill;
  const char* option_readout_strip;
  const char* option_no_config;
  const char* option_speed;
  const char* option_speaker;
  const char* option_script;
  const char* option_lessons;
  const char* option_lesson;
  const char* option_headless;
  const char* option_shot;
  const char* option_notes;
  const char* option_audio;
  const char* option_readout;
  const char* option_clock;
  const char* option_ready_fd;
  const char* option_gif;
  const char* option_gif_fps;
  const char* option_gif_steps;
  const char* option_gif_once;
  const char* option_record_keys;
  const char* option_quiet;
  const char* option_compare;
  const char* option_compare_with;
  const char* option_script_right;
  const char* option_shot_left;
  const char* option_shot_right;
  const char* usage_end;
  // After an option error; %1 is the program's name.
  const char* try_help;

  // Option errors. %1 is the option as typed where a text names none.
  const char* takes_no_value;
  const char* ready_fd_number;
  const char* ready_fd_closed;  // %1: the number given
  const char* needs_file_name;
  const char* gif_fps_range;
  const char* gif_steps_range;
  const char* scale_range;
  const char* speed_missing;
  const char* speed_range;
  const char* clock_missing;
  const char* clock_bad;  // %1: the text given
  const char* speaker_values;
  const char* unknown_option;  // %1: the option, quoted
  const char* window_only;     // %1: the window's options given
  const char* and_word;        // joins two options in window_only
  const char* headless_only;
  const char* script_right_window;
  // Two programs side by side.
  const char* compare_with_values;
  const char* compare_no_sound;
  const char* compare_script_sides;
  // %1 x %2: the least, %3 x %4: the screen's usable area.
  const char* compare_does_not_fit;
  const char* compare_window_lacks;  // %1: the options the window of two does not have
  const char* compare_apart;  // %1: the step at which two walks' points parted
  const char* compare_apart_one;
  // Warnings about the command line: the run goes on.
  const char* gif_steps_unused;

  // Outputs.
  const char* cannot_write_stdout;
  const char* cannot_write;  // %1: the file, %2: why
  const char* write_error;   // why, when the system gives no reason
  const char* stdout_closed;
  const char* link_loop;
  const char* foreign_link;  // a stranger's link in a shared folder such as /tmp
  const char* is_folder;
  const char* folder_missing;       // %1: the folder
  const char* not_a_folder;         // %1: the folder
  const char* folder_not_writable;  // %1: the folder, %2: the system's reason
  const char* never_opened;
  const char* same_file;  // %1: the later output, %2: the earlier, %3: the file
  const char* sound_too_long;
  const char* no_sample_rate;
  const char* gif_failed;  // %1: the encoder's reason
  const char* unknown_error;
  const char* no_free_name;  // %1: the folder
  const char* picture_not_saved;  // %1: why
  const char* picture_saved;      // %1: the file
  const char* recording_started;
  const char* recording_not_saved;  // %1: why
  const char* recording_saved;      // %1: the file, %2: one_frame or frames

  // The window and the sound device.
  const char* no_sound;        // %1: the device's reason
  const char* no_window;       // %1: where, %2: the video system's reason
  const char* where_driver;    // %1: the SDL video driver
  const char* where_x;         // %1: DISPLAY
  const char* where_wayland;   // %1: WAYLAND_DISPLAY
  const char* where_nowhere;
  const char* window_failed;   // %1: why
  const char* scale_too_large;  // %1: --scale asked, %2 x %3: the desktop, %4: the scale used
  const char* x_error_ignored;  // %1: the X error code, %2: the request

  // The window's title after the program's name (UTF-8, any characters).
  const char* title_speed;      // %1: looks a second, or max
  const char* title_held;       // held by Pause
  const char* title_recording;  // a GIF is being recorded

  // The settings file of the window.
  const char* settings_ignored;      // %1: the file, %2: what is wrong with it
  const char* settings_line;         // %1: the line's number, %2: what is wrong with it
  const char* settings_not_setting;
  const char* settings_unknown;      // %1: the key, quoted
  const char* settings_twice;        // %1: the key
  const char* settings_bad_value;    // %1: the key, %2: the value (quoted), %3: what it takes
  const char* settings_speed_values;
  const char* settings_scale_values;
  const char* settings_switch_values;
  const char* settings_too_long;
  const char* settings_not_a_file;
  const char* settings_not_saved;    // %1: why
  const char* settings_unsafe;       // %1: what is wrong with the place
  const char* settings_folder_open;  // %1: the folder
  const char* settings_folder_foreign;  // %1: the folder
  const char* settings_link_foreign;    // %1: the link

  // Shown in the window over or beside the picture (code page 437 once
  // converted: keep to its characters).
  const char* help_hint;      // names the help key
  const char* help_keys;      // every hotkey, one a line; the first line is the heading
  const char* speed_notice;   // %1: looks a second
  const char* speed_notice_one;  // one look a second
  const char* speed_max_notice;
  const char* held_notice;    // paused by Pause: how to step and go on
  const char* fill_notice;    // Ctrl+F8: filling the screen
  const char* whole_notice;   // Ctrl+F8: whole multiples again
  const char* break_notice;   // the break waits for the program's next key
  const char* lesson_keys_notice;  // a key typed during a lesson did not reach the program
  const char* nudge_not_here;      // Ctrl+Up/Down where they do nothing
  const char* nudge_zero;          // a nudge to the angle 0
  const char* nudge_too_long;      // a nudge to an angle longer than an answer
  const char* presets_not_here;    // a preset picked where no angle is asked
  const char* presets_list;        // Ctrl+F2's list: a heading, then one line for each of preset_angles

  // The progress line of a headless run.
  const char* progress_of;     // %1: seconds done, %2: of how many
  const char* progress;        // %1: seconds done
  const char* progress_sides;  // %1: the left's progress, %2: the right's
  const char* one_frame;
  const char* frames;          // %1: how many
  char decimal_mark;

  // Key scripts: their errors, and where in a script they are.
  const char* script_after_quote;  // %1: what follows
  const char* script_no_closing_quote;
  const char* script_hex_digits;
  const char* script_unknown_escape;  // %1: the escape
  const char* script_not_utf8;
  const char* script_not_cp437;  // %1: the character
  const char* script_type_needs_text;
  const char* script_type_quotes;
  const char* script_no_key_after_modifiers;  // %1: the key name
  const char* script_break_only_ctrl;  // %1: the key name
  const char* script_unknown_key;  // %1: the key name
  const char* script_no_keystroke;  // %1: the key name
  const char* script_key_needs_name;
  const char* script_idle_needs;
  const char* script_idle_only;
  const char* script_idle_whole;  // %1: what was given
  const char* script_idle_limit;
  const char* script_wait_needs;
  const char* script_wait_only;
  const char* script_wait_number;  // %1: what was given
  const char* script_wait_limit;
  const char* script_shot_needs_name;
  const char* script_side_values;
  const char* lesson_needs_name;
  const char* lesson_or_script;
  const char* no_such_lesson;  // %1: the name given, %2: the lessons
  const char* script_say_needs_text;
  const char* script_say_quotes;
  const char* script_say_too_long;  // %1: the most characters, %2: how many were given
  const char* script_next_alone;  // %1: what follows
  const char* script_compare_alone;  // %1: what follows
  const char* script_compare_first;
  const char* script_speed_needs;
  const char* script_speed_only;
  const char* script_speed_range;  // %1: what was given
  const char* script_unknown_command;  // %1: the command
  const char* script_line;  // %1: the line number
  const char* script_place;  // %1: the script, %2: the line number
  const char* script_unnamed;
  const char* script_stdin;
  const char* script_named;  // %1: the file
  const char* script_named_stdin;
  const char* script_cannot_read;  // %1: the script, %2: why
  const char* script_closed;
  const char* script_too_large;  // %1: the limit in MB
  const char* script_interrupted;
  const char* script_shot_on_page;

  // The page's address options.
  const char* no_such_url_option;
  const char* url_option_repeated;  // %1: the option's name
  const char* url_option_bad_edition;
  const char* url_option_bad_embed;
  const char* url_options_keys_and_lesson;
  const char* url_option_no_lesson;  // %1: the name asked for, %2: the lessons
  const char* url_options_more;  // %1: how many more problems the address has
};

// The edition's table: defined once in each app, by the table it links.
const CommandLineTexts& command_line_texts();

// `text` with %1 to %9 replaced by `args` in order.
std::string fill(std::string_view text, std::initializer_list<std::string_view> args = {});

// "1 frame", "N frames".
std::string frame_count(size_t frames);

// A number with one decimal, written with the edition's decimal mark.
std::string one_decimal(double value);

}  // namespace anglestep
