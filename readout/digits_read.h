#pragma once
// How many significant digits an answer's mantissa has and how many of them
// the number reader keeps (it keeps 18, the rest count as zeros), so that a
// readout can say when the program walks another number than the one typed.

#include <string>
#include <string_view>

namespace anglestep {

struct DigitsRead {
  bool decimal = false;  // false for the "&" forms, which have no such count
  int typed = 0;         // from the first nonzero digit to the mantissa's end
  int kept = 0;
  std::string kept_text;  // what was kept when digits were dropped: "9.99999999999999999e79"
};

DigitsRead digits_read(std::string_view answer_line);

}  // namespace anglestep
