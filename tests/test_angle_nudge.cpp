// The angle a nudge types: one unit of the answer's last decimal place up
// or down (a tenth of it with Shift), as a plain decimal, worked out by hand.
#include "readout/angle_nudge.h"
#include "readout/readout.h"

#include <gtest/gtest.h>

#include <string>

namespace anglestep {
namespace {

using Result = AngleNudge::Result;

TEST(AngleNudge, TheNextAngleAtTheLastPlaceAsRead) {
  const std::string tiny = "0." + std::string(199, '0') + "1";     // 1E-200 written out
  const std::string huge = "1" + std::string(200, '0');            // 1E200 written out
  struct Case {
    std::string answer;
    int direction;
    bool finer;
    std::string typed;
  } cases[] = {
      {"60.5", +1, false, "60.6"},
      {"60.5", -1, false, "60.4"},
      {"60.5", +1, true, "60.51"},
      {"60.5", -1, true, "60.49"},
      {"137.50776405", +1, false, "137.50776406"},
      {"137.50776405", -1, true, "137.507764049"},
      {"1E2", +1, false, "101"},           // a whole number: by one
      {"1.5D3", -1, false, "1499"},
      {"2.5E-3", +1, false, "0.0026"},
      {"60,5", +1, false, "61"},           // the comma ends the number: 60
      {"60,5", -1, false, "59"},
      {"&H10", +1, false, "17"},
      {"&o17", -1, true, "14.9"},
      {"90", +1, false, "91"},
      {"90", +1, true, "90.1"},
      {"60.9", +1, false, "61.0"},         // the place stays: the next one is 61.1
      {"61.0", +1, false, "61.1"},
      {"99.99", +1, false, "100.00"},
      {"100", -1, false, "99"},
      {"  7.25 ", +1, false, "7.26"},      // blanks before and after are no digits
      {"-60.5", +1, false, "-60.4"},       // a negative angle walks the other way round
      {"-60.5", -1, false, "-60.6"},
      {"-0.5", +1, false, "-0.4"},
      {"-1", +1, true, "-0.9"},
      {"1", -1, true, "0.9"},
      {"0.01", -1, true, "0.009"},
      {"1E-200", +1, false, "0." + std::string(199, '0') + "2"},  // the smallest place written out
      {tiny, -1, true, "0." + std::string(199, '0') + "09"},
      {"1E200", +1, false, "1" + std::string(199, '0') + "1"},    // the largest
      {huge, -1, false, std::string(200, '9')},
      {"123456789012345678901", +1, false, "123456789012345678001"},  // 18 digits kept, the rest zeros
  };
  for (const Case& c : cases) {
    const AngleNudge n = nudged_angle(c.answer, c.direction, c.finer);
    EXPECT_EQ(n.result, Result::typed) << c.answer;
    EXPECT_EQ(n.text, c.typed) << c.answer << (c.direction > 0 ? " up" : " down") << (c.finer ? " finer" : "");
  }
}

TEST(AngleNudge, NeitherZeroNorLongerThanAnAnswer) {
  struct Case {
    std::string answer;
    int direction;
    bool finer;
    Result result;
  } cases[] = {
      {"1", -1, false, Result::zero},  // 0 would end the program
      {"0.1", -1, false, Result::zero},
      {"-0.01", +1, false, Result::zero},
      {"-1", +1, false, Result::zero},
      {"60,5", -1, true, Result::typed},
      {"1E254", +1, false, Result::typed},     // 255 digits: an answer's most
      {"1E255", +1, false, Result::too_long},
      {"1E-253", +1, false, Result::typed},
      {"1E-254", +1, false, Result::too_long},
      {"1E-253", +1, true, Result::too_long},
      {"1E300", -1, false, Result::too_long},
  };
  for (const Case& c : cases) {
    const AngleNudge n = nudged_angle(c.answer, c.direction, c.finer);
    EXPECT_EQ(n.result, c.result) << c.answer << " -> " << n.text;
    if (n.result != Result::typed) {
      EXPECT_EQ(n.text, "") << c.answer;
    } else {
      EXPECT_LE(n.text.size(), 255u) << c.answer;
    }
  }
}

// The keys a nudge presses, the window's and the page's alike: a key to end
// the walk, the angle, Enter and the walk's own style; nothing where no
// angle is asked (the title, a line being typed, before any walk).
TEST(AngleNudge, TheKeysAPersonWouldPressWhereTheAngleGoes) {
  const WalkRecord dots(1, "60.5", 60.5, WalkStyle::dots, 0, 220);
  const WalkRecord radii(1, "60.5", 60.5, WalkStyle::radii, 0, 220);
  const WalkRecord one(1, "1", 1, WalkStyle::dots, 0, 220);
  struct Case {
    const WalkRecord* last;
    AnglePlace place;
    int direction;
    Result result;
    std::string keys;
  } cases[] = {
      {&dots, AnglePlace::walk, 1, Result::typed, "\r60.6\r.\r"},
      {&radii, AnglePlace::walk, -1, Result::typed, "\r60.4\r\r"},
      {&dots, AnglePlace::empty_prompt, 1, Result::typed, "60.6\r.\r"},
      {&dots, AnglePlace::title, 1, Result::not_here, ""},
      {&dots, AnglePlace::elsewhere, 1, Result::not_here, ""},
      {nullptr, AnglePlace::empty_prompt, 1, Result::not_here, ""},
      {&one, AnglePlace::walk, -1, Result::zero, ""},
  };
  for (const Case& c : cases) {
    const AngleNudge n = nudge_keys(c.last, c.place, c.direction, false);
    EXPECT_EQ(n.result, c.result) << c.keys;
    EXPECT_EQ(n.text, c.keys);
  }
  // A preset typed at the title first ends its wait.
  EXPECT_EQ(angle_keys(AnglePlace::title, "137.5", true), "x137.5\r.\r");
}

// An angle from the list to try goes where a nudge goes and at the title
// too, in the last walk's style (dots before there was one).
TEST(AngleNudge, APresetIsTypedInTheLastWalksStyle) {
  const WalkRecord radii(1, "60.5", 60.5, WalkStyle::radii, 0, 220);
  struct Case {
    const WalkRecord* last;
    AnglePlace place;
    Result result;
    std::string keys;
  } cases[] = {
      {nullptr, AnglePlace::title, Result::typed, "x144\r.\r"},
      {nullptr, AnglePlace::empty_prompt, Result::typed, "144\r.\r"},
      {&radii, AnglePlace::walk, Result::typed, "\r144\r\r"},
      {&radii, AnglePlace::empty_prompt, Result::typed, "144\r\r"},
      {&radii, AnglePlace::elsewhere, Result::not_here, ""},
  };
  for (const Case& c : cases) {
    const AngleNudge n = preset_keys(c.last, c.place, "144");
    EXPECT_EQ(n.result, c.result) << c.keys;
    EXPECT_EQ(n.text, c.keys);
  }
}

}  // namespace
}  // namespace anglestep
