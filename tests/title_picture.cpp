#include "tests/title_picture.h"

#include <string_view>

#include "console/font.h"
#include "platform/platform.h"

namespace anglestep::testing {

namespace {

void paint(std::vector<uint8_t>& fb, int row, int column, std::string_view text, int colour) {
  for (size_t i = 0; i < text.size(); ++i) {
    const uint8_t c = static_cast<uint8_t>(text[i]);
    for (int line = 0; line < 16; ++line)
      for (int b = 0; b < 8; ++b)
        fb[((row - 1) * 16 + line) * screen_width + (column - 1 + int(i)) * 8 + b] =
            (font_8x16[c * 16 + line] & (0x80 >> b)) ? colour : 0;
  }
}

}  // namespace

// The 73 dots of the ring, in drawing order, worked out once outside the
// program from the rules (angle 5k; the point 300 + 220 cos, 240 + 220 sin,
// rounded to the nearest pixel; colour the k mod 7-th of 10, 13, 9, 12, 15,
// 11, 14).
// The circle's symmetries check the table: x mirrors about 300 and y about
// 240 between angles a, 180 - a, 180 + a and 360 - a.
const RingDot ring_dots[73] = {
    {0, 520, 240, 10}, {5, 519, 259, 13}, {10, 517, 278, 9}, {15, 513, 297, 12},
    {20, 507, 315, 15}, {25, 499, 333, 11}, {30, 491, 350, 14}, {35, 480, 366, 10},
    {40, 469, 381, 13}, {45, 456, 396, 9}, {50, 441, 409, 12}, {55, 426, 420, 15},
    {60, 410, 431, 11}, {65, 393, 439, 14}, {70, 375, 447, 10}, {75, 357, 453, 13},
    {80, 338, 457, 9}, {85, 319, 459, 12}, {90, 300, 460, 15}, {95, 281, 459, 11},
    {100, 262, 457, 14}, {105, 243, 453, 10}, {110, 225, 447, 13}, {115, 207, 439, 9},
    {120, 190, 431, 12}, {125, 174, 420, 15}, {130, 159, 409, 11}, {135, 144, 396, 14},
    {140, 131, 381, 10}, {145, 120, 366, 13}, {150, 109, 350, 9}, {155, 101, 333, 12},
    {160, 93, 315, 15}, {165, 87, 297, 11}, {170, 83, 278, 14}, {175, 81, 259, 10},
    {180, 80, 240, 13}, {185, 81, 221, 9}, {190, 83, 202, 12}, {195, 87, 183, 15},
    {200, 93, 165, 11}, {205, 101, 147, 14}, {210, 109, 130, 10}, {215, 120, 114, 13},
    {220, 131, 99, 9}, {225, 144, 84, 12}, {230, 159, 71, 15}, {235, 174, 60, 11},
    {240, 190, 49, 14}, {245, 207, 41, 10}, {250, 225, 33, 13}, {255, 243, 27, 9},
    {260, 262, 23, 12}, {265, 281, 21, 15}, {270, 300, 20, 11}, {275, 319, 21, 14},
    {280, 338, 23, 10}, {285, 357, 27, 13}, {290, 375, 33, 9}, {295, 393, 41, 12},
    {300, 410, 49, 15}, {305, 426, 60, 11}, {310, 441, 71, 14}, {315, 456, 84, 10},
    {320, 469, 99, 13}, {325, 480, 114, 9}, {330, 491, 130, 12}, {335, 499, 147, 15},
    {340, 507, 165, 11}, {345, 513, 183, 14}, {350, 517, 202, 10}, {355, 519, 221, 13},
    {360, 520, 240, 9},
};

// The title screen as it stands while the key prompt shows in colour 11.
std::vector<uint8_t> expected_title(const Edition& ed) {
  std::vector<uint8_t> fb(screen_width * screen_height, 0);
  const std::string_view titles[] = {ed.title_1, ed.title_2, ed.title_3};
  for (int i = 0; i < 3; ++i) paint(fb, 6 + i, 1, titles[i], 11);
  const std::string_view help[] = {ed.help_1, ed.help_2, ed.help_3, ed.help_4, ed.help_5,
                                   ed.help_6, ed.help_7, ed.help_8, ed.help_9};
  for (int i = 0; i < 9; ++i) paint(fb, 12 + i, 1, help[i], 7);
  paint(fb, 24, 27, ed.credits_line, 14);
  for (const RingDot& d : ring_dots) fb[d.y * screen_width + d.x] = d.colour;
  paint(fb, 27, 28, ed.key_prompt, 11);
  return fb;
}

}  // namespace anglestep::testing
