#pragma once
// Two programs side by side without a window: each over a headless machine
// of its own, run as it would run alone (its picture the same as a single
// run of its keys saves), the two taking turns by their virtual clocks so
// that the shared outputs come out the same every run: --shot both pictures
// side by side, --gif the two as they went, --readout both sides' records
// marked with their side and when the pair's points first part.

#include <array>
#include <string>
#include <functional>
#include <memory>
#include <vector>

#include "platform/compare/apart_watch.h"
#include "platform/compare/turn_taking.h"
#include "platform/files/output_file.h"
#include "platform/headless/headless_platform.h"
#include "platform/command_line/options.h"
#include "platform/record/gif_recorder.h"
#include "platform/record/progress_line.h"

namespace anglestep {

class HeadlessCompare final : private HeadlessPairing {
 public:
  // Throws std::runtime_error when a script or an output is unusable.
  explicit HeadlessCompare(const Options& options);
  ~HeadlessCompare();

  // Runs `program` on each side (its exit status), until both have ended.
  // The run's status: the left's, or the right's when the left's is 0.
  int run(const std::function<int(Platform&, Side)>& program);
  // Puts every output in place; false when one could not be written.
  bool finish_outputs();

  HeadlessPlatform& side(Side side) { return *sides_[side_index(side)]; }

 private:
  void serviced(Side side) override;
  void walk_began(Side side) override;
  void readout_record(Side side, const std::string& record) override;
  void caption_record(Side side, const std::string& record) override;
  void display_closing(Side side) override;
  // Records wait until both clocks have passed their moment, and go out
  // in the order of their moments (the left's first at the same one).
  void hold_record(uint64_t cycles, Side side, std::string record);
  void write_due_records(bool all);
  // Both pictures as they stand, side by side, in frame_.
  const uint8_t* both_pictures();

  Options options_;
  std::array<std::unique_ptr<HeadlessPlatform>, 2> sides_;
  TurnTaking turns_;
  ApartWatch apart_;
  OutputFile readout_file_;
  struct HeldRecord {
    uint64_t cycles;
    Side side;
    std::string text;
  };
  std::vector<HeldRecord> held_;
  OutputFile gif_file_;
  std::unique_ptr<GifRecorder> gif_;
  std::vector<uint8_t> frame_;
  std::vector<uint8_t> shot_;
  bool output_failed_ = false;
  // Both sides' time on the terminal, as a single run shows its own.
  std::unique_ptr<ProgressLine> progress_;
  std::array<double, 2> script_seconds_{};
  uint32_t services_until_progress_ = 1;
};

}  // namespace anglestep
