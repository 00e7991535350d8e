/*
 * Joins the console's parts over one Platform and prints formatted numbers.
 */
#include "console/console.h"

#include <cmath>

#include "console/number_format.h"

namespace anglestep {

Console::Console(Platform& platform)
    : platform_(platform),
      frame_(platform),
      screen_(frame_, platform),
      keyboard_(frame_, screen_, platform),
      player_(frame_, platform) {
  // The frame is built before both, so it gets them here.
  frame_.attach(&screen_, &player_);
  // Captures this, so the Console must not move while the platform can call it.
  platform_.set_quit_handler([this] { frame_.end_program(true); });
}

void Console::print_using(std::string_view format, double value, int at) {
  const auto text = format_using(format, value);
  if (!text) frame_.raise_error(error_illegal_call, at);
  screen_.print_text(*text);
}

}  // namespace anglestep
