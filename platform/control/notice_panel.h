#pragma once
// A notice over the picture as a framed panel of text in the picture's font,
// in colour indices, ready for the window to lay over the picture.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace anglestep {

// Lines on a panel of `paper`, framed by a one-pixel line of `frame`, with
// a cell's margin round the text.
struct TextPanel {
  int width = 0, height = 0;
  std::vector<uint8_t> pixels;
  bool operator==(const TextPanel&) const = default;
};
TextPanel text_panel(const std::vector<std::string>& lines, uint8_t ink, uint8_t paper, uint8_t frame);

// Text broken into lines of at most `width` characters, between words
// where it can be (a word longer than a line is cut).
std::vector<std::string> wrapped_lines(std::string_view text, size_t width);

}  // namespace anglestep
