#pragma once
// Code page 437, the character set of the picture's font, against Unicode:
// typed text arrives as UTF-8 and is stored as code page 437 bytes; text
// shown or written outside the picture goes back to UTF-8. One table for
// the backends (keys/) and the layers above the boundary alike.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace anglestep {

// The byte for a Unicode character: ASCII 20h..7Eh as itself, and the
// characters of bytes 80h..FFh. nullopt for anything else, control
// characters included (those come from keys, not from text).
std::optional<uint8_t> cp437_from_unicode(char32_t c);

// The Unicode character of a byte. Bytes below 20h and 7Fh give the control
// character of the same number.
char32_t unicode_from_cp437(uint8_t byte);

// The characters of UTF-8 text. Invalid sequences (stray continuation
// bytes, truncated or overlong forms, surrogates, values above 10FFFFh)
// are skipped.
std::u32string decode_utf8(std::string_view text);

// Code page 437 bytes as UTF-8, every byte through unicode_from_cp437.
std::string utf8_of_cp437(std::string_view bytes);

}  // namespace anglestep
