#pragma once
// Text from a command line or a file, made safe to quote in a one-line
// message: no byte of it can move the cursor, clear the terminal or end the
// message early.

#include <cstddef>
#include <string>
#include <string_view>

namespace anglestep {

// Control characters (C0, DEL, C1) and bytes that are no UTF-8 become \xHH,
// as a key script writes them; other UTF-8 stays. With a `limit`, text longer than that
// many characters is cut to limit - 3 and "..." follows.
std::string printable(std::string_view text, size_t limit = 0);

// printable() for a path: one longer than `limit` characters keeps its
// start and its end, with "..." in the middle instead of the rest.
std::string printable_path(std::string_view path, size_t limit = 100);

// printable() between single quotes, cut to 60 characters.
std::string quoted_excerpt(std::string_view text);

}  // namespace anglestep
