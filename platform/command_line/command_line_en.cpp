// The command line's words in English: the table anglestep-en links.
#include "platform/command_line/command_line_texts.h"

namespace anglestep {

namespace {

// Designated initialisers must follow the order in which CommandLineTexts declares its members, so
// a new text goes at its member's place; a member left out still compiles and gets its default or
// an empty value. The numbered marks stand for values put in later, and a sentence may use them
// out of order: settings_bad_value names %3 before %2, so renumbering them to read in sequence
// would swap the allowed values with the rejected one. In the raw strings a backslash and a line
// break stand for themselves, and each option's text ends with its own newline; the ordinary
// strings need \n and a doubled backslash, and help_keys and presets_list end without a newline.
const CommandLineTexts english{
    .usage = R"(Usage: %1 [OPTION]...
A point walks around a circle in steps of the angle you type: a rational
step closes into a finite figure, an irrational one never repeats.

At the prompts: type the angular increment in degrees (0 ends the program),
then '.' for dots or anything else for radii. While the walk runs, SPACE
toggles between drawing and erasing; any other key asks for a new increment.

Options:
)",
    .option_help = R"(  --help              show this text and exit
)",
    .option_version = R"(  --version           show the version and exit
)",
    .option_scale = R"(  --scale N           window scale, a whole number (default: 2, or the
                      largest that fits the desktop; a larger N is cut
                      down to that)
)",
    .option_fullscreen = R"(  --fullscreen        start in desktop full screen
)",
    .option_fill = R"(  --fill              scale the picture as large as the screen or window
                      allows (its shape kept, edges sharp), not only by
                      whole multiples (Ctrl+F8)
)",
    .option_readout_strip = R"(  --readout-strip     start with the readout beside the picture (Ctrl+F6)
)",
    .option_no_config = R"(  --no-config         neither read nor write the window's settings: the
                      speed, scale, full screen, fill and readout strip
                      chosen in the window, and that its list of keys was
                      opened (the hint naming Ctrl+F1 then stays away), are
                      kept in $XDG_CONFIG_HOME/anglestep/settings
                      (~/.config/anglestep/settings), for both editions; the
                      command line wins over them
)",
    .option_speed = R"(  --speed N|max       walk steps (keyboard looks) per second in the window
                      (default 2000); max never waits; typing and the
                      tunes keep their own pace
)",
    .option_speaker = R"(  --speaker raw|cone  the plain square wave, or (default) through a filter
                      like a small speaker cone
)",
    .option_script = R"(  --script FILE       feed the keyboard from a key script (- for standard
                      input); in a window the real keyboard takes over after it
)",
    .option_lessons = R"(  --lessons           list the lessons, one a line: the name and the title
)",
    .option_lesson = R"(  --lesson NAME       play a lesson: a key script with captions for a class,
                      shipped with the program (in place of --script); in a
                      window PageDown goes on at each of its holds
)",
    .option_headless = R"(  --headless          no window, no sound device: virtual time, and the run
                      ends when the script is used up
)",
    .option_shot = R"(  --shot FILE.png     headless: save the picture as it stands at the end
                      (- for standard output, as for --notes and --audio)
)",
    .option_notes = R"(  --notes FILE        headless: log every note as it starts, and every return
                      of the note player ("note T DIVISOR SOUNDED SILENT",
                      "return T"; T in player ticks of 2048 / 1193180 s)
)",
    .option_audio = R"(  --audio FILE.wav    headless: the speaker's output, 48 kHz 16-bit mono
)",
    .option_readout = R"(  --readout FILE      headless: each walk as JSON Lines, a "walk" record when
                      it begins (the typed angle as an exact fraction of a
                      turn) and an "end" record when it ends (steps, angle,
                      near returns, the gaps between its points)
)",
    .option_clock = R"(  --clock HH:MM:SS[.f]  headless: the time of day at the start (12:00:00)
)",
    .option_ready_fd = R"(  --ready-fd N        write "ready" to the open descriptor N once the run is
                      set to go, then close it (for scripts that signal it)
)",
    .option_gif = R"(  --gif FILE.gif      the run as an animated GIF, as the screen showed it
)",
    .option_gif_fps = R"(  --gif-fps N         its frames a second of the run's time, 1 to 50 (25)
)",
    .option_gif_steps = R"(  --gif-steps N       at --speed max, a frame every N walk steps (100)
)",
    .option_gif_once = R"(  --gif-once          the GIF plays once instead of looping
)",
    .option_record_keys = R"(  --record-keys FILE  window: write what reached the keyboard, with the
                      looks between keys, as a key script that --headless
                      --script FILE replays to the same picture
)",
    .option_quiet = R"(  --quiet             no progress line on the terminal during a headless run
)",
    .option_compare = R"(  --compare           two programs side by side, each with its own keys,
                      picture and readout; in the window the keyboard goes to
                      one (the band under it is lit), Ctrl+Left and
                      Ctrl+Right move it left, to both and right, a tap on a
                      picture gives it that one, and walks begun together
                      stay in step (one speed, Pause holds both, Ctrl+F9
                      steps both); headless, --script feeds the left and
                      --script-right the right (a script's "side left",
                      "side right", "side both" address them), each side
                      stops when its script is used up
)",
    .option_compare_with = R"(  --compare-with nl|en  the same, with that edition on the right
)",
    .option_script_right = R"(  --script-right FILE  headless: the right side's key script
)",
    .option_shot_left = R"(  --shot-left FILE.png  headless: the left side's picture (--shot saves
                      both side by side, 1280 x 480)
)",
    .option_shot_right = R"(  --shot-right FILE.png  headless: the right side's picture
)",
    .usage_end = R"(Every output is written whole or not at all: beside its name, then moved
into place; a device, a FIFO or - (standard output) is written when due.

Keys in the window (they never reach the program):
  Ctrl+F1             show, hide the list of these keys over the picture
  Alt+Enter           toggle full screen
  Ctrl+F8             fill the screen, or whole multiples with black bars
  Ctrl+F5, Ctrl+F10   save the picture as a PNG in the current folder
  Ctrl+F6             show, hide the readout beside the picture: why the
                      figure closes (the typed angle as a fraction of a
                      turn), the steps, the near returns and the gaps
  Ctrl+F7             start, stop recording a GIF in the current folder
  Ctrl+F11, Ctrl+F12  slower, faster: 1, 2, 5, 10, 20, 50, ... 1000000
                      looks a second, then max
  Ctrl+Home           the teaching speed, 2 steps a second; again: the
                      speed before
  Ctrl+End            full speed (max); again: the speed before
  Ctrl+Delete         the magnifier on / off: the picture round the newest
                      point four times larger
  Ctrl+Insert         a halo round the newest point and the step count in
                      large type on / off (on by default up to 20 a second)
  Ctrl+F2             show, hide a list of angles to try (the lessons' and a
                      few famous ones); a digit types one for you
  Ctrl+Up, Ctrl+Down  type the next angle up or down for you, one unit of its
                      last decimal place (Shift: a tenth of that), in the
                      walk's style: during a walk or at an empty angle prompt
  PageDown            during a lesson (--lesson, or a script that holds with
                      next): go on at a hold
  PageUp              during a lesson: back to the hold before, its picture
                      as it was there
  Ctrl+Break          stop the program (Ctrl+Scroll Lock does the same);
                      during a walk it stops at the program's next key
  Pause               pause the program until the next key
  Ctrl+F9             paused: walk one step (one dot or radius) and pause
                      again; running: pause

Key script, one step a line ('#' starts a comment):
  type "TEXT"         the characters as keystrokes; escapes \" \\ \t
                      \r (Enter) \e (Esc) \b (Backspace) \xHH
  key NAME ...        one keystroke per name: a-z 0-9 space enter esc
                      backspace tab left right up down home end pgup pgdn
                      insert delete f1-f12 and - = [ ] ; ' ` \ , . /, each
                      optionally with shift+, ctrl+ or alt+; ctrl+break
                      is the break key
  idle N              the keyboard is looked at N times and sees no key
  wait SECONDS        looks see no key until that much virtual time passed
  shot FILE.png       save the picture as it stands

Environment (old PC settings, as NAME=Y or NAME=N; none is needed):
  87=N                arithmetic in software, as without a coprocessor
  CGASNOWCHK=Y        the old colour card's check: no 640 x 480, error 5
  VGA=Y               a 640 x 480 display taken as there without a check
  HERC=Y, 101KEY=N    no effect here: no monochrome screen, every key is there
  XDG_CONFIG_HOME     the folder of the window's settings (see --no-config)
Exit status: 0, or the error number after a run-time error report, 2 for
a bad option, key script or output file, or a failed write, and 128 + the
signal's number after SIGINT (130), SIGTERM (143) or SIGHUP (129).
)",
    .try_help = "Try '%1 --help' for more.",

    .takes_no_value = "%1 takes no value",
    .ready_fd_number = "--ready-fd takes a descriptor number from 3 up",
    .ready_fd_closed = "--ready-fd %1: no such open descriptor",
    .needs_file_name = "%1 needs a file name",
    .gif_fps_range = "--gif-fps takes a whole number of frames a second from 1 to 50",
    .gif_steps_range = "--gif-steps takes a whole number of walk steps from 1 to 1000000",
    .scale_range = "--scale takes a whole number from 1 to 16",
    .speed_missing = "--speed takes a number of looks per second, or max",
    .speed_range = "--speed takes a whole number from 1 to 1000000, or max",
    .clock_missing = "--clock takes a time of day, HH:MM:SS[.fraction]",
    .clock_bad = "--clock takes a time of day, HH:MM:SS[.fraction]: '%1'",
    .speaker_values = "--speaker takes raw or cone",
    .unknown_option = "unknown option %1",
    .window_only = "%1 (for the window) does not go with --headless",
    .and_word = " and ",
    .headless_only = "--shot, --notes, --audio and --readout go with --headless (in the window, Ctrl+F5 saves the "
        "picture)",
    .script_right_window = "--script-right goes with --headless; in the window one --script feeds both (side left, side right, side both)",
    .compare_with_values = "--compare-with takes nl or en",
    .compare_no_sound = "--audio and --notes record one program's sound: they do not go with --compare",
    .compare_script_sides = "--script-right: --script already addresses the right side (side right, side both)",
    .compare_does_not_fit = "two pictures side by side need %1 x %2 pixels of screen; this one has %3 x %4",
    .compare_window_lacks = "%1: the window of two programs side by side has none (headless, --gif records both)",
    .compare_apart = "apart after %1 steps",
    .compare_apart_one = "apart after 1 step",
    .gif_steps_unused = "--gif-steps counts only at --speed max; until the speed is max, the GIF takes --gif-fps "
        "frames a second",

    .cannot_write_stdout = "cannot write to standard output",
    .cannot_write = "cannot write '%1': %2",
    .write_error = "write error",
    .stdout_closed = "standard output is closed",
    .link_loop = "the symbolic links go round in a circle",
    .foreign_link = "it is another user's symbolic link in a folder anyone may write, and such a link is not followed",
    .is_folder = "it is a folder",
    .folder_missing = "the folder '%1' does not exist",
    .not_a_folder = "'%1' is not a folder",
    .folder_not_writable = "the folder '%1' is not writable (%2)",
    .never_opened = "it was never opened",
    .same_file = "%1 names the same file as %2: '%3'",
    .sound_too_long = "the sound does not fit a WAV file",
    .no_sample_rate = "no sample rate",
    .gif_failed = "the GIF encoder failed: %1",
    .unknown_error = "unknown error",
    .no_free_name = "cannot find a free file name in '%1'",
    .picture_not_saved = "the picture was not saved: %1",
    .picture_saved = "picture saved as %1",
    .recording_started = "recording a GIF (Ctrl+F7 again stops it)",
    .recording_not_saved = "the recording was not saved: %1",
    .recording_saved = "recording saved as %1 (%2)",

    .no_sound = "no sound (%1); the notes keep their time in silence",
    .no_window = "cannot open a window %1 (%2); --headless runs without one",
    .where_driver = "with the SDL video driver '%1'",
    .where_x = "on display '%1'",
    .where_wayland = "on the Wayland display '%1'",
    .where_nowhere = "(no display: DISPLAY is not set)",
    .window_failed = "cannot open the window: %1",
    .scale_too_large = "--scale %1 does not fit the desktop (%2 x %3); using --scale %4",
    .x_error_ignored = "X protocol error %1 (request %2) ignored",

    .title_speed = "speed %1",
    .title_held = "paused (Ctrl+F9: one step)",
    .title_recording = "recording",

    .settings_ignored = "%1: %2; the settings there are neither used nor changed this time",
    .settings_line = "line %1: %2",
    .settings_not_setting = "not a setting (key = value)",
    .settings_unknown = "unknown setting %1 (the settings: speed, scale, fullscreen, fill, readout-strip, hint)",
    .settings_twice = "%1 is set twice",
    .settings_bad_value = "%1 takes %3, not %2",
    .settings_speed_values = "a whole number from 1 to 1000000 or max",
    .settings_scale_values = "a whole number from 1 to 16",
    .settings_switch_values = "on or off",
    .settings_too_long = "too long for a settings file",
    .settings_not_a_file = "not a regular file",
    .settings_not_saved = "the window's settings were not saved: %1",
    .settings_unsafe = "%1; the window's settings are neither read nor saved this time",
    .settings_folder_open = "the folder '%1' may be written by other users",
    .settings_folder_foreign = "the folder '%1' belongs to another user",
    .settings_link_foreign = "'%1' is another user's symbolic link",

    .help_hint = "Ctrl+F1: the keys (speed, pause, full screen)",
    .help_keys = "Keys in the window (Ctrl+F1 again hides this)\n"
                 "Alt+Enter           full screen on / off\n"
                 "Ctrl+F8             fill the screen / whole multiples\n"
                 "Ctrl+F5, Ctrl+F10   save the picture (PNG, current folder)\n"
                 "Ctrl+F6             readout beside the picture on / off\n"
                 "Ctrl+F7             record a GIF: start / stop\n"
                 "Ctrl+F11, Ctrl+F12  slower, faster\n"
                 "Ctrl+Home           2 steps a second / the speed before\n"
                 "Ctrl+End            full speed / the speed before\n"
                 "Ctrl+Delete         magnifier on / off\n"
                 "Ctrl+Insert         halo and large step count on / off\n"
                 "Ctrl+Up, Ctrl+Down  the next angle up, down (Shift: finer)\n"
                 "Ctrl+F2             angles to try, picked with a digit\n"
                 "Pause               pause until the next key\n"
                 "Ctrl+F9             paused: one step; running: pause\n"
                 "Ctrl+Break          stop the program",
    .speed_notice = "speed %1 steps a second",
    .speed_notice_one = "speed 1 step a second",
    .speed_max_notice = "speed max: no waiting",
    .held_notice = "paused: Ctrl+F9 one step, any other key goes on",
    .fill_notice = "filling the screen (Ctrl+F8: whole multiples)",
    .whole_notice = "whole multiples of the picture (Ctrl+F8: fill)",
    .break_notice = "Ctrl+Break: the program stops at the next key",
    .lesson_keys_notice = "a lesson is playing: PageDown goes on at each hold; the keys are yours when it ends",
    .nudge_not_here = "Ctrl+Up, Ctrl+Down: the next angle, during a walk or at an empty angle prompt",
    .nudge_zero = "not typed: the angle would be 0, which ends the program",
    .nudge_too_long = "not typed: the angle would be longer than an answer can be",
    .presets_not_here = "not typed: an angle goes at the title, during a walk or at an empty angle prompt",
    .presets_list = "Angles to try: press a digit (Ctrl+F2 again hides this)\n"
                    "1  90            4 points\n"
                    "2  72            5 points\n"
                    "3  60.5          720 points in 121 turns\n"
                    "4  3.1415927     pi: it never closes\n"
                    "5  31.62278      the square root of 1000\n"
                    "6  137.50776405  the golden angle\n"
                    "7  90.1          a decimal a computer cannot store\n"
                    "8  51.4285714    360 / 7, nearly\n"
                    "9  144           a five-pointed star",

    .progress_of = "%1 s of %2 s",
    .progress = "%1 s",
    .progress_sides = "left %1, right %2",
    .one_frame = "1 frame",
    .frames = "%1 frames",
    .decimal_mark = '.',

    .script_after_quote = "unexpected %1 after the closing quote",
    .script_no_closing_quote = "the text has no closing quote",
    .script_hex_digits = "\\x needs two hex digits",
    .script_unknown_escape = "unknown escape %1",
    .script_not_utf8 = "the text is not valid UTF-8 (write other bytes as \\xHH)",
    .script_not_cp437 = "%1 is not in code page 437",
    .script_type_needs_text = "type needs a text in double quotes",
    .script_type_quotes = "the text of type must be in double quotes",
    .script_no_key_after_modifiers = "no key after the modifiers in %1",
    .script_break_only_ctrl = "break is only scripted as ctrl+break, not %1",
    .script_unknown_key = "unknown key %1",
    .script_no_keystroke = "%1 gives no keystroke",
    .script_key_needs_name = "key needs at least one key name",
    .script_idle_needs = "idle needs a number of looks",
    .script_idle_only = "idle takes only a number of looks",
    .script_idle_whole = "idle needs a whole number of looks, not %1",
    .script_idle_limit = "idle is limited to 1000000000000 looks",
    .script_wait_needs = "wait needs a number of seconds",
    .script_wait_only = "wait takes only a number of seconds",
    .script_wait_number = "wait needs a number of seconds such as 0.5, not %1",
    .script_wait_limit = "wait is limited to 1000000000 seconds",
    .script_shot_needs_name = "shot needs a file name",
    .script_side_values = "side takes left, right or both",
    .lesson_needs_name = "--lesson needs the name of a lesson (--lessons lists them)",
    .lesson_or_script = "--lesson and --script: a lesson is a key script, give one or the other",
    .no_such_lesson = "--lesson: no lesson %1 (the lessons: %2)",
    .script_say_needs_text = "say needs a caption in double quotes",
    .script_say_quotes = "the caption of say must be in double quotes",
    .script_say_too_long = "a caption has at most %1 characters, this one %2",
    .script_next_alone = "next takes nothing after it, not %1",
    .script_compare_alone = "compare takes nothing after it, not %1",
    .script_compare_first = "compare comes first, before every other step: it makes the run two programs side by side",
    .script_speed_needs = "speed needs a number of looks a second, or max",
    .script_speed_only = "speed takes only a number of looks a second, or max",
    .script_speed_range = "speed takes a whole number from 1 to 1000000, or max, not %1",
    .script_unknown_command = "unknown command %1 (type, key, idle, wait, shot, say, next, speed, side or compare)",
    .script_line = "line %1",
    .script_place = "%1, line %2",
    .script_unnamed = "script",
    .script_stdin = "standard input",
    .script_named = "the key script '%1'",
    .script_named_stdin = "the key script from standard input",
    .script_cannot_read = "cannot read %1: %2",
    .script_closed = "it is closed",
    .script_too_large = "it is larger than %1 MB",
    .script_interrupted = "interrupted",
    .script_shot_on_page = "shot is for headless runs; the page has a save button",

    .no_such_url_option = "no such URL option (there are speed, speaker, keys, edition, embed and lesson)",
    .url_option_repeated = "%1 is given more than once; the first counts",
    .url_option_bad_edition = "edition takes en or nl",
    .url_option_bad_embed = "embed takes 1 or 0",
    .url_options_keys_and_lesson = "keys and lesson do not go together; neither is used",
    .url_option_no_lesson = "lesson: no lesson %1 (the lessons: %2)",
    .url_options_more = "and %1 more problems with the address",
};

}  // namespace

// The table itself has internal linkage, so this function is the way to it from other source
// files. It hands out a reference to the one constant object, which has static storage duration:
// nothing is built or copied per call, and callers may keep the reference while the program runs.
// The function is an ordinary external definition, not inline, so a program can link just one
// definition of it; the language is therefore settled when the program is linked, and a second
// table defining the same function in that program would be a duplicate symbol.
const CommandLineTexts& command_line_texts() { return english; }

}  // namespace anglestep
