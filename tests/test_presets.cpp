// The list of angles to try says, under each digit, the angle that digit
// types.
#include "platform/keys/presets.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>
#include <vector>

#include "platform/command_line/command_line_texts.h"

namespace anglestep {
namespace {

TEST(Presets, EachLineOfTheListNamesTheAngleItsDigitTypes) {
  std::istringstream in(command_line_texts().presets_list);
  std::vector<std::string> lines;
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  ASSERT_EQ(lines.size(), preset_angles.size() + 1);  // and the heading
  for (size_t i = 0; i < preset_angles.size(); ++i) {
    std::istringstream words(lines[i + 1]);
    std::string digit, angle;
    words >> digit >> angle;
    EXPECT_EQ(digit, std::to_string(i + 1)) << lines[i + 1];
    EXPECT_EQ(angle, preset_angles[i]) << lines[i + 1];
  }
}

}  // namespace
}  // namespace anglestep
