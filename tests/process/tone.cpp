/*
 * Averages pitch over the whole cycles between crossings, in hertz.
 */
#include "tests/process/tone.h"

namespace anglestep::testing {

double frequency(const std::vector<int16_t>& s, size_t from, size_t to) {
  double first = -1, last = -1;
  // The first crossing completes no cycle: three crossings count two.
  int cycles = -1;
  for (size_t i = from + 1; i < to && i < s.size(); ++i) {
    if (s[i - 1] < 0 && s[i] >= 0) {
      // Samples -100 then 300 cross at i - 0.75.
      const double at = (i - 1) + double(-s[i - 1]) / (s[i] - s[i - 1]);
      if (first < 0) first = at;
      last = at;
      ++cycles;
    }
  }
  return cycles > 0 ? cycles * 48000.0 / (last - first) : 0;
}

}  // namespace anglestep::testing
