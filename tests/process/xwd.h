#pragma once
// Reads a window's content from the dump format of xwd (x11-apps).

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace anglestep::testing {

// The content as 0xRRGGBB.
struct Screenshot {
  int width = 0, height = 0;
  std::vector<uint32_t> rgb;
  uint32_t at(int x, int y) const { return rgb[static_cast<size_t>(y) * width + x]; }
};

// nullopt unless it is a 32-bit ZPixmap dump.
std::optional<Screenshot> parse_xwd(const std::string& data);

}  // namespace anglestep::testing
