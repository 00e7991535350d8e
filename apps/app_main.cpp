#include "apps/app_main.h"

#include <cstdio>
#include <functional>
#include <iostream>
#include <memory>
#include <stdexcept>

#include "apps/run_edition.h"
#include "platform/backends.h"
#include "platform/command_line/command_line_texts.h"
#include "platform/control/quit_signals.h"
#include "platform/files/settings_file.h"
#include "platform/keys/key_script_player.h"
#include "platform/keys/lessons.h"
#include "platform/text/printable.h"
#include "platform/command_line/options.h"
#include "platform/headless/headless_compare.h"
#ifdef ANGLESTEP_HAVE_SDL
#include "platform/sdl/sdl_compare_window.h"
#endif

namespace anglestep {

namespace {

// --help and --version: a text that did not reach standard output is a
// failure too (a closed pipe, a full disk).
int print_text(const std::string& text, const char* name) {
  std::cout << text << std::flush;
  if (std::cout) return 0;
  std::cerr << name << ": " << command_line_texts().cannot_write_stdout << "\n";
  return 2;
}

// The edition on the right of two: the app's own, or the one named.
const Edition& right_edition(const Options& options, const Edition& own) {
  if (options.compare_with.empty() || options.compare_with == options.language) return own;
  return options.compare_with == "nl" ? edition_nl() : edition_en();
}

// Two programs side by side, on the machine `make` builds (headless or a
// window): its run and its outputs, the way a single run has them.
template <class Pair>
int run_compare(Options& options, const Edition& edition, const char* name, const std::function<Pair*()>& make) {
  const Edition& right = right_edition(options, edition);
  std::unique_ptr<Pair> pair;
  try {
    pair.reset(make());
  } catch (const std::runtime_error& e) {
    if (QuitSignalGuard::received()) return QuitSignalGuard::exit_status(2);
    std::cerr << name << ": " << e.what() << "\n";
    return 2;
  }
  if (QuitSignalGuard::received()) return QuitSignalGuard::exit_status(0);
  say_ready(options);
  const int status =
      pair->run([&](Platform& platform, Side side) { return run_edition(platform, side == Side::left ? edition : right); });
  const bool written = pair->finish_outputs();
  pair.reset();
  if (!written) return 2;
  return QuitSignalGuard::exit_status(status);
}

}  // namespace

int run_app(int argc, char** argv, const Edition& edition, const char* name, const char* language) {
  // Before anything is read, checked or opened: a signal from here on ends
  // the run in order.
  QuitSignalGuard quit_guard;
  Options options;
  if (auto problem = parse_options(argc, argv, options)) {
    std::cerr << name << ": " << *problem << "\n" << fill(command_line_texts().try_help, {name}) << "\n";
    return 2;
  }
  options.language = language;
  if (options.help) return print_text(usage_text(name), name);
  if (options.list_lessons) return print_text(lesson_list(edition_lessons()), name);
  if (!options.lesson.empty()) {
    const Lesson* lesson = find_lesson(edition_lessons(), options.lesson);
    if (lesson == nullptr) {
      std::cerr << name << ": "
                << fill(command_line_texts().no_such_lesson,
                        {quoted_excerpt(options.lesson), lesson_names(edition_lessons())})
                << "\n";
      return 2;
    }
    options.lesson_text = lesson->text;
  }
  if (options.version) {
    // The home page only where the build was given one.
    const std::string homepage = ANGLESTEP_HOMEPAGE;
    return print_text(std::string(name) + " " + ANGLESTEP_VERSION + "\n" + (homepage.empty() ? "" : homepage + "\n"),
                      name);
  }
  for (const std::string& warning : option_warnings(options)) std::cerr << name << ": " << warning << "\n";
  if (!options.lesson.empty() || !options.script.empty()) {
    // Read once, here: its first step may make the run two programs.
    try {
      options.run_script = std::make_shared<const KeyScript>(load_run_script(options));
    } catch (const std::runtime_error& e) {
      if (QuitSignalGuard::received()) return QuitSignalGuard::exit_status(2);
      std::cerr << name << ": " << e.what() << "\n";
      return 2;
    }
    if (options.run_script->compares()) {
      options.compare = true;
      if (auto problem = compare_problem(options)) {
        std::cerr << name << ": " << *problem << "\n";
        return 2;
      }
    }
  }
  if (options.compare && options.headless)
    return run_compare<HeadlessCompare>(options, edition, name, [&] { return new HeadlessCompare(options); });
#ifdef ANGLESTEP_HAVE_SDL
  if (options.compare)
    return run_compare<SdlCompareWindow>(options, edition, name, [&] { return new SdlCompareWindow(options, name); });
#endif
  std::unique_ptr<Platform> platform;
  try {
#ifdef ANGLESTEP_HAVE_SDL
    if (options.headless) {
      platform = make_headless_platform(options);
    } else {
      // What the user chose in the window last time; the headless mode's
      // outputs never depend on it.
      if (!options.no_config) use_saved_settings(options, name);
      platform = make_sdl_platform(options, name);
    }
#else
    options.headless = true;
    platform = make_headless_platform(options);
#endif
  } catch (const std::runtime_error& e) {
    // A signal that cut the start short is no fault to report.
    if (QuitSignalGuard::received()) return QuitSignalGuard::exit_status(2);
    std::cerr << name << ": " << e.what() << "\n";
    return 2;
  }
  // Signalled before the program began: nothing is written, every old file
  // stays as it was.
  if (QuitSignalGuard::received()) return QuitSignalGuard::exit_status(0);
  say_ready(options);
  const int status = run_edition(*platform, edition);
  const bool written = platform->finish_outputs();
  platform.reset();
  if (!written) return 2;
  return QuitSignalGuard::exit_status(status);
}

}  // namespace anglestep
