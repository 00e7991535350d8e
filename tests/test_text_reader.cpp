#include "console/text_reader.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace anglestep {
namespace {

struct Case {
  std::string answer;
  std::string text;
};

TEST(ReadText, FirstItemOfTheAnswer) {
  const std::vector<Case> cases = {
      {".", "."},
      {" .", "."},
      {"\t\n .", "."},
      {"\".\"", "."},
      {". ", ". "},  // trailing blanks stay
      {".,x", "."},
      {"..", ".."},
      {"x", "x"},
      {"", ""},
      {"   ", ""},
      {",x", ""},
      {"  x y  ,z", "x y  "},
      {"\r.", "\r."},  // a carriage return is not a leading blank
      {"a\"b\"", "a\"b\""},  // only a leading quote opens a quoted text
      {std::string("a\0b,c", 5), std::string("a\0b", 3)},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.answer), c.text) << "answer \"" << c.answer << '"';
}

TEST(ReadText, QuotedText) {
  const std::vector<Case> cases = {
      {"\"a,b\"", "a,b"},
      {"  \" . \"", " . "},
      {"\"ab\"cd,e", "ab"},
      {"\"\"", ""},
      {"\"a,b", "a,b"},  // no closing quote: up to the end of the line
      {"\"", ""},
  };
  for (const Case& c : cases) EXPECT_EQ(read_text(c.answer), c.text) << "answer \"" << c.answer << '"';
}

}  // namespace
}  // namespace anglestep
