#pragma once
// The readout of a walk: what the typed angle means, where the walk stands,
// when it nearly closed and how its points cut the circle. Built once when a
// walk begins; read against a snapshot of the program state whenever it is
// shown or written. It never changes the program's state.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "platform/platform.h"
#include "readout/continued_fraction.h"
#include "readout/digits_read.h"
#include "readout/fraction.h"
#include "readout/labels.h"
#include "readout/rotation.h"
#include "readout/sum_drift.h"

namespace anglestep {

// Filled by a backend between presents.
struct Snapshot {
  std::uint64_t steps = 0;  // walk passes so far
  double angle = 0;         // the program's `angle`
  bool paused = false;
  std::uint32_t speed = 0;  // walk steps a second; 0: as fast as it goes
};

struct WalkRecord {
  std::uint64_t walk = 0;  // from 1
  std::string typed;       // the answer line, code page 437
  double value = 0;        // the program's `increment`
  bool dots = true;
  double start_angle = 0;  // `angle` before the first step
  Fraction turn;           // of the typed answer, as the number reader reads it
  ContinuedFraction turn_terms;
  DigitsRead digits;
  Fraction value_turn;     // of the stored value
  ValueDifference difference;
  Rotation rotation;        // of the stored value
  Rotation typed_rotation;  // of `turn`

  WalkRecord(std::uint64_t walk, std::string_view typed_line, double value, WalkStyle style, double start_angle,
             double radius);
};

struct WalkProgress {
  std::uint64_t steps = 0;
  double angle = 0;  // the program's angle reduced to [0, 360)
  std::vector<NearReturn> near_returns;  // of the stored value
  std::vector<Gap> gaps;
  std::vector<NearReturn> typed_near_returns;  // of the typed decimal
  std::vector<Gap> typed_gaps;
  SumDrift drift;
  bool paused = false;
  std::uint32_t speed = 0;
};

WalkProgress progress_of(const WalkRecord& walk, const Snapshot& now);

// x reduced to [0, 360), exactly where the double allows.
double reduced_angle(double x);

// The two JSON Lines records, without the line end.
std::string walk_json(const WalkRecord& walk);
std::string end_json(const WalkRecord& walk, const WalkProgress& progress);

// The same content as lines of at most `width` code page 437 characters,
// for the window's strip and the web page's panel.
std::vector<std::string> strip_lines(const WalkRecord& walk, const WalkProgress& progress, Language language,
                                     std::size_t width = 80);

// A text in lines of at most `width` characters, broken at its blanks.
std::vector<std::string> wrap_words(const std::string& text, std::size_t width);

// What a live region says as a walk goes on (code page 437): its turn when
// it begins, and each new near return, the one with no miss as the close.
std::string begin_news(const WalkRecord& walk, Language language);
std::string near_return_news(const NearReturn& near_return, Language language);

}  // namespace anglestep
