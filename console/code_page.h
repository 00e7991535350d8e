#pragma once
// Code page 437 bytes, as the line editor stores typed keys, as Unicode:
// for text shown or written outside the picture.

#include <string>
#include <string_view>

namespace anglestep {

// Bytes below 80h are the ASCII (and control) character of the same number.
char32_t cp437_to_unicode(unsigned char byte);
std::string utf8_of_cp437(std::string_view bytes);

}  // namespace anglestep
