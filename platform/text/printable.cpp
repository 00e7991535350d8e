#include "platform/text/printable.h"

#include <cstdint>
#include <vector>

namespace anglestep {

namespace {

// The length of the UTF-8 sequence at s[i] when it is whole and names a
// printable character (not C1, not a surrogate, not overlong), else 0.
size_t printable_sequence(std::string_view s, size_t i) {
  const auto lead = static_cast<unsigned char>(s[i]);
  size_t length = 0;
  uint32_t c = 0;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2, c = lead & 0x1F;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3, c = lead & 0x0F;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4, c = lead & 0x07;
  else return 0;
  if (i + length > s.size()) return 0;
  for (size_t k = 1; k < length; ++k) {
    const auto b = static_cast<unsigned char>(s[i + k]);
    if ((b & 0xC0) != 0x80) return 0;
    c = (c << 6) | (b & 0x3F);
  }
  const uint32_t smallest[] = {0, 0, 0x80, 0x800, 0x10000};
  if (c < smallest[length] || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF) || c < 0xA0) return 0;
  return length;
}

// Each piece is one character as printed, so that a cut falls between.
// With a `limit`, no more than limit + 1 are taken: enough to know it is cut.
std::vector<std::string> printed_pieces(std::string_view text, size_t limit) {
  std::vector<std::string> pieces;
  for (size_t i = 0; i < text.size();) {
    const auto b = static_cast<unsigned char>(text[i]);
    if (b >= 0x20 && b < 0x7F) {
      pieces.emplace_back(1, text[i]);
      ++i;
    } else if (const size_t n = printable_sequence(text, i)) {
      pieces.emplace_back(text.substr(i, n));
      i += n;
    } else {
      static const char hex[] = "0123456789ABCDEF";
      pieces.push_back(std::string("\\x") + hex[b >> 4] + hex[b & 15]);
      ++i;
    }
    if (limit != 0 && pieces.size() > limit) break;
  }
  return pieces;
}

std::string joined(std::vector<std::string>::const_iterator from, std::vector<std::string>::const_iterator to) {
  std::string out;
  for (; from != to; ++from) out += *from;
  return out;
}

}  // namespace

std::string printable(std::string_view text, size_t limit) {
  const std::vector<std::string> pieces = printed_pieces(text, limit);
  if (limit != 0 && pieces.size() > limit)
    return joined(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(limit > 3 ? limit - 3 : 0)) + "...";
  return joined(pieces.begin(), pieces.end());
}

std::string printable_path(std::string_view path, size_t limit) {
  const std::vector<std::string> pieces = printed_pieces(path, 0);
  if (pieces.size() <= limit) return joined(pieces.begin(), pieces.end());
  // Both ends tell a path apart: where it is, and the file's own name.
  const size_t keep = limit > 3 ? limit - 3 : 0, head = keep / 2, tail = keep - head;
  return joined(pieces.begin(), pieces.begin() + static_cast<std::ptrdiff_t>(head)) + "..." +
         joined(pieces.end() - static_cast<std::ptrdiff_t>(tail), pieces.end());
}

std::string quoted_excerpt(std::string_view text) { return "'" + printable(text, 60) + "'"; }

}  // namespace anglestep
