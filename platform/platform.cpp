/*
 * The parts backends share: console output, the key ring, failed-output reports and the state
 * behind quitting and restarting. Requests only set flags; honour_quit() acts on them, and after a
 * ProgramRestart begin_again() resets the machine.
 */
#include "platform/platform.h"

#include <cerrno>
#include <cstdio>

extern char** environ;

namespace anglestep {

Platform::Platform() = default;
Platform::~Platform() = default;

std::vector<std::string> Platform::environment() const {
  std::vector<std::string> entries;
  for (char** e = environ; e && *e; ++e) entries.emplace_back(*e);
  return entries;
}

void Platform::write_console(std::string_view text) {
  std::fwrite(text.data(), 1, text.size(), stdout);
  std::fflush(stdout);
}

bool Platform::push_key(KeyStroke key) {
  // One slot stays empty to tell full from empty, so 4095 keys fit.
  size_t next = (key_tail_ + 1) % key_capacity;
  if (next == key_head_) return false;
  keys_[key_tail_] = key;
  key_tail_ = next;
  return true;
}

bool Platform::pop_key(KeyStroke& key) {
  if (key_head_ == key_tail_) return false;
  key = keys_[key_head_];
  key_head_ = (key_head_ + 1) % key_capacity;
  return true;
}

void Platform::report_failed_output(const std::string& message) {
  output_failed_ = true;
  std::fprintf(stderr, "%s: %s\n", program_invocation_short_name, message.c_str());
}

void Platform::honour_quit() {
  if (restart_requested_ && !quit_requested_) {
    // Cleared before the throw, or the new run would restart at once.
    restart_requested_ = false;
    throw ProgramRestart{};
  }
  if (!quit_requested_ || quit_handled_ || !quit_handler_) return;
  // Set first, so a look made inside the handler cannot call it again.
  quit_handled_ = true;
  quit_handler_();
}

void Platform::begin_again() {
  pixels_.fill(0);
  picture_changed_ = true;
  walk_snapshot_ = WalkSnapshot{};
  text_grid_ = TextGrid{};
  // Makes the first look a serviced one.
  looks_before_service_ = 1;
  typing_ = false;
  key_head_ = key_tail_ = 0;
  break_requested_ = false;
}

}  // namespace anglestep
