#pragma once
// Runs the program, or a stretch of it, over a headless platform in-process.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "console/console.h"
#include "platform/headless/headless_platform.h"
#include "program/program.h"

namespace anglestep::testing {

struct Run {
  std::unique_ptr<HeadlessPlatform> platform;
  std::unique_ptr<Console> con;
  int status = -1;
  bool ended = false;

  uint8_t pixel(int x, int y) const { return platform->pixels()[y * screen_width + x]; }
  const std::string& notes() const { return platform->note_log(); }
  const std::string& console() const { return platform->console_output(); }
};

inline std::unique_ptr<Run> make_run(std::string_view script, Options options = {}) {
  auto run = std::make_unique<Run>();
  run->platform = std::make_unique<HeadlessPlatform>(options, script);
  run->platform->set_echo_console(false);
  run->platform->set_keep_note_log(true);
  run->con = std::make_unique<Console>(*run->platform);
  return run;
}

// Runs `body` until the program ends (or body returns).
inline void run_until_end(Run& run, const std::function<void(Console&)>& body) {
  try {
    body(*run.con);
  } catch (const ProgramExit& e) {
    run.status = e.status;
    run.ended = true;
  }
}

// The whole program of an edition with a key script.
inline std::unique_ptr<Run> run_program_headless(const Edition& ed, std::string_view script,
                                                 Options options = {}) {
  auto run = make_run(script, options);
  run_until_end(*run, [&](Console& con) { run_program(con, ed); });
  return run;
}

// The text of row r (1-based) from column c, n cells, read back by matching
// each cell against the font in the given colour. '?' marks a cell that is no
// glyph in that colour.
std::string read_cells(const uint8_t* pixels, int row, int column, int n, int colour);

// The whole program with its state kept, to be read after the end.
inline std::unique_ptr<Run> run_program_keeping_state(const Edition& ed, std::string_view script,
                                                      ProgramState& s, Options options = {}) {
  auto run = make_run(script, options);
  run_until_end(*run, [&](Console& con) { run_program(con, ed, s); });
  return run;
}

}  // namespace anglestep::testing
