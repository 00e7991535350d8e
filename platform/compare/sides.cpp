/*
 * Turns a Side into the forms its outputs take, a marked record or half of a double picture, and
 * scans a script's steps for side lines.
 */
#include "platform/compare/sides.h"

#include <cstring>

namespace anglestep {

const char* side_word(Side side) { return side == Side::left ? "left" : "right"; }

std::string mark_side(std::string_view record, Side side) {
  std::string marked;
  // Text not opening with a brace comes back unmarked. On the left, {"a":1} becomes
  // {"side":"left","a":1}.
  if (record.empty() || record.front() != '{') return std::string(record);
  marked.reserve(record.size() + 16);
  marked += "{\"side\":\"";
  marked += side_word(side);
  marked += '"';
  // An empty object takes the side alone.
  if (record.substr(1, 1) != "}") marked += ',';
  marked.append(record.substr(1));
  return marked;
}

void place_side(const uint8_t* picture, Side side, uint8_t* side_by_side) {
  // In bytes, one a pixel: the right's row 1 starts at 1280 + 640 = 1920.
  const size_t offset = side == Side::left ? 0 : size_t(screen_width);
  for (int y = 0; y < screen_height; ++y)
    std::memcpy(side_by_side + size_t(y) * side_by_side_width + offset, picture + size_t(y) * screen_width,
                screen_width);
}

bool addresses_sides(const KeyScript& steps) {
  for (const ScriptStep& step : steps)
    if (step.kind == ScriptStep::Kind::side) return true;
  return false;
}

// A side line for both counts as well, even with no key after it.
bool addresses_right(const KeyScript& steps) {
  for (const ScriptStep& step : steps)
    if (step.kind == ScriptStep::Kind::side && step.side != ScriptSide::left) return true;
  return false;
}

}  // namespace anglestep
