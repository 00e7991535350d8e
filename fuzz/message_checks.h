#pragma once
// What every message about a user's input must be: one line, no byte that
// could move a terminal's cursor or colour it, short enough to read.

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <string_view>

namespace anglestep::fuzz {

// The longest a message may be, in characters as a reader counts them (a
// byte written as \xHH is one): excerpts of the input cut to about 60, and
// the words around them.
inline constexpr std::size_t longest_message = 300;

// Characters shown: UTF-8 sequences and \xHH escapes count one each.
inline std::size_t shown_length(std::string_view message) {
  std::size_t n = 0;
  for (std::size_t i = 0; i < message.size(); ++n) {
    if (message.substr(i, 2) == "\\x" && i + 3 < message.size()) {
      i += 4;
      continue;
    }
    ++i;
    while (i < message.size() && (static_cast<unsigned char>(message[i]) & 0xC0) == 0x80) ++i;
  }
  return n;
}

// Null when `message` is fit to print, else what is wrong with it.
inline const char* message_problem(std::string_view message) {
  if (message.empty()) return "an empty message";
  if (shown_length(message) > longest_message) return "a message too long to read";
  for (std::size_t i = 0; i < message.size(); ++i) {
    const auto b = static_cast<unsigned char>(message[i]);
    if (b == '\n') return "a message of more than one line";
    if (b < 0x20 || b == 0x7F) return "a control byte in a message";
    // C1 controls, as UTF-8.
    if (b == 0xC2 && i + 1 < message.size() && static_cast<unsigned char>(message[i + 1]) >= 0x80 &&
        static_cast<unsigned char>(message[i + 1]) <= 0x9F)
      return "a C1 control in a message";
  }
  return nullptr;
}

[[noreturn]] inline void fail(const char* target, const char* what, std::string_view input, std::string_view detail) {
  std::fprintf(stderr, "%s property failed: %s\n  input (%zu bytes): \"%.*s\"\n  %.*s\n", target, what, input.size(),
               static_cast<int>(input.size() > 300 ? 300 : input.size()), input.data(),
               static_cast<int>(detail.size() > 600 ? 600 : detail.size()), detail.data());
  std::abort();
}

}  // namespace anglestep::fuzz
