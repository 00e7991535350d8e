/*
 * Converts between code page 437 bytes and Unicode, and between Unicode and UTF-8. One table
 * serves both directions: a byte indexes it directly, while a character is searched for in it.
 * Decoding UTF-8 drops what is malformed and carries on with the rest of the text.
 */
#include "platform/text/cp437.h"

#include <array>

namespace anglestep {
namespace {

// Unicode for bytes 80h..FFh.
constexpr std::array<char16_t, 128> upper_half = {
    0x00C7, 0x00FC, 0x00E9, 0x00E2, 0x00E4, 0x00E0, 0x00E5, 0x00E7,  // 80h
    0x00EA, 0x00EB, 0x00E8, 0x00EF, 0x00EE, 0x00EC, 0x00C4, 0x00C5,  // 88h
    0x00C9, 0x00E6, 0x00C6, 0x00F4, 0x00F6, 0x00F2, 0x00FB, 0x00F9,  // 90h
    0x00FF, 0x00D6, 0x00DC, 0x00A2, 0x00A3, 0x00A5, 0x20A7, 0x0192,  // 98h
    0x00E1, 0x00ED, 0x00F3, 0x00FA, 0x00F1, 0x00D1, 0x00AA, 0x00BA,  // A0h
    0x00BF, 0x2310, 0x00AC, 0x00BD, 0x00BC, 0x00A1, 0x00AB, 0x00BB,  // A8h
    0x2591, 0x2592, 0x2593, 0x2502, 0x2524, 0x2561, 0x2562, 0x2556,  // B0h
    0x2555, 0x2563, 0x2551, 0x2557, 0x255D, 0x255C, 0x255B, 0x2510,  // B8h
    0x2514, 0x2534, 0x252C, 0x251C, 0x2500, 0x253C, 0x255E, 0x255F,  // C0h
    0x255A, 0x2554, 0x2569, 0x2566, 0x2560, 0x2550, 0x256C, 0x2567,  // C8h
    0x2568, 0x2564, 0x2565, 0x2559, 0x2558, 0x2552, 0x2553, 0x256B,  // D0h
    0x256A, 0x2518, 0x250C, 0x2588, 0x2584, 0x258C, 0x2590, 0x2580,  // D8h
    0x03B1, 0x00DF, 0x0393, 0x03C0, 0x03A3, 0x03C3, 0x00B5, 0x03C4,  // E0h
    0x03A6, 0x0398, 0x03A9, 0x03B4, 0x221E, 0x03C6, 0x03B5, 0x2229,  // E8h
    0x2261, 0x00B1, 0x2265, 0x2264, 0x2320, 0x2321, 0x00F7, 0x2248,  // F0h
    0x00B0, 0x2219, 0x00B7, 0x221A, 0x207F, 0x00B2, 0x25A0, 0x00A0,  // F8h
};

}  // namespace

std::optional<uint8_t> cp437_from_unicode(char32_t c) {
  if (c >= 0x20 && c <= 0x7E) return static_cast<uint8_t>(c);
  // Control characters and 7Fh stop here; the table holds nothing below 80h.
  if (c < 0x80) return std::nullopt;
  for (size_t i = 0; i < upper_half.size(); ++i)
    if (upper_half[i] == c) return static_cast<uint8_t>(0x80 + i);
  return std::nullopt;
}

char32_t unicode_from_cp437(uint8_t byte) {
  if (byte < 0x80) return byte;
  return upper_half[byte - 0x80u];
}

std::u32string decode_utf8(std::string_view text) {
  std::u32string out;
  out.reserve(text.size());
  size_t i = 0;
  while (i < text.size()) {
    const auto lead = static_cast<unsigned char>(text[i]);
    if (lead < 0x80) {
      out.push_back(lead);
      ++i;
      continue;
    }
    int length = 0;
    char32_t value = 0;
    char32_t smallest = 0;  // below this the form is overlong
    // C0h and C1h are left out because they could only begin overlong forms of ASCII; leads above
    // F4h would exceed 10FFFFh.
    if (lead >= 0xC2 && lead <= 0xDF) {
      length = 2, value = lead & 0x1Fu, smallest = 0x80;
    } else if (lead >= 0xE0 && lead <= 0xEF) {
      length = 3, value = lead & 0x0Fu, smallest = 0x800;
    } else if (lead >= 0xF0 && lead <= 0xF4) {
      length = 4, value = lead & 0x07u, smallest = 0x10000;
    } else {
      ++i;  // a stray continuation byte, or a lead that no valid form has
      continue;
    }
    // Take continuation bytes while they come; a byte that is not one ends
    // the broken sequence and is looked at afresh.
    size_t j = i + 1;
    while (j < text.size() && j < i + static_cast<size_t>(length) &&
           (static_cast<unsigned char>(text[j]) & 0xC0u) == 0x80u) {
      // Each continuation byte adds six bits: E2 82 AC starts at 2, becomes 82h, then 20ACh.
      value = (value << 6) | (static_cast<unsigned char>(text[j]) & 0x3Fu);
      ++j;
    }
    const bool complete = j == i + static_cast<size_t>(length);
    // Moves past only the bytes taken, even when the sequence is rejected. In E2 82 41 the 41h is
    // no continuation byte, so the broken pair is skipped and the A is still decoded.
    i = j;
    if (!complete || value < smallest || value > 0x10FFFF || (value >= 0xD800 && value <= 0xDFFF)) continue;
    out.push_back(value);
  }
  return out;
}

std::string utf8_of_cp437(std::string_view bytes) {
  std::string out;
  out.reserve(bytes.size());
  for (char b : bytes) {
    const char32_t c = unicode_from_cp437(static_cast<uint8_t>(b));
    if (c < 0x80) {
      out += static_cast<char>(c);
    } else if (c < 0x800) {
      out += static_cast<char>(0xC0 | (c >> 6));
      out += static_cast<char>(0x80 | (c & 0x3F));
    } else {
      // Three bytes are enough, as table entries are 16 bits wide. Byte B0h is U+2591 and comes
      // out as E2 96 91.
      out += static_cast<char>(0xE0 | (c >> 12));
      out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
      out += static_cast<char>(0x80 | (c & 0x3F));
    }
  }
  return out;
}

}  // namespace anglestep
